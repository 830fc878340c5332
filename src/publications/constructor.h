#pragma once
// The web configurator page "baza/html/Constructor.htm": a customer puts a computer together
// from the shop's goods, one part per goods group, and sends the choice as an e-mail form.
//
// The page is built of fixed pieces (kept as a resource), the order e-mail and site texts and
// one option list per goods group. Everything that makes the bytes of the page needs no
// window; the constructor tab only gathers what goes in.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace vendaro {

class Main;
class Program;

namespace constructor {

inline constexpr int kGroupCount = 19;
inline constexpr int kPartCount = 24;
// The page's form: the script addresses its elements by position.
inline constexpr int kFormElements = 57;

// One goods group of the page, in page order.
struct Group {
    const char* text;        // the caption, also the entry of Combo13
    int boxIndex;            // the place in Combo13
    const char* list;        // the name of the drop-down list in the form
    const char* priceField;  // the name of its hidden price field
    int scriptNumber() const;
};
const std::array<Group, kGroupCount>& Groups();

// The page position of a group text, compared exactly; -1 for any other text.
int GroupOf(const QString& text);

// The price date of the page: "dd MMMM yyyy г." in Russian.
QString PriceDateText(const QDate& day);

// The 24 pieces of the page with the price date in place; each line ends with CR LF, except
// the open ends of pieces 1 and 2.
std::array<QString, kPartCount> PageParts(const QString& priceDate);

// One row of the price grid as the option lists read it.
struct GoodsRow {
    QString name;       // column 1
    QString mark;       // column 2, the availability mark
    QString price;      // column 4, money text
    bool selected = false;
};
// The price text of a money text: its suffix dropped (MoneyNumberText); empty when
// what is left holds no number the page could add up.
QString OptionPrice(const QString& money);
// One option line, CR LF included.
QString OptionLine(const QString& name, const QString& priceText);
// The option list of the rows taken: selected, with an availability mark and a price.
QString OptionList(const std::vector<GoodsRow>& rows);

// A text for an unquoted attribute value: blanks, quotes, "<", ">" and "&" become character
// references, so that nothing in it can end the value or the tag.
QString UnquotedAttribute(const QString& text);

// Code page 1251 bytes of a text. A character the code page lacks is written as a numeric
// character reference; every line break becomes CR LF.
QByteArray Cp1251(const QString& text);

// The whole page: the 43 texts, each followed by CR LF, in code page 1251.
QByteArray PageBytes(const std::array<QString, kPartCount>& parts,
                     const std::array<QString, kGroupCount>& groups, const QString& email,
                     const QString& site);

// The defaults of Text29 and Text30 at every start.
inline const QString kDefaultEmail = QStringLiteral("zakaz@vendaro.example");
inline const QString kDefaultSite = QStringLiteral("www.vendaro.example");

} // namespace constructor

// A goods name for the page: "<" and ">" become "(" and ")", a double quote two apostrophes.
QString CleanHtmlName(const QString& name);

// Module state: the pieces, built once at start-up, and the option lists of this run.
struct ConstructorState {
    std::array<QString, constructor::kPartCount> HtmlPart;
    std::array<QString, constructor::kGroupCount> HtmlGroup;
};
ConstructorState& Constructor();

// Start-up: fills Combo13 with the groups and builds the pieces with today's price date.
void InitConstructor();
// The same with the price date of a given day.
void InitConstructorOn(const QDate& day);

// "Записать": the option list of the group chosen in Combo13 from the selected rows of the
// price grid, then every selection mark is cleared. Nothing happens with no group chosen.
void SetConstructorGroup();

// "Оформить": writes baza/html/Constructor.htm; false with the reason when it is not there.
bool SaveConstructor(QString* reason = nullptr);
// The full path of the page.
QString ConstructorPagePath();

// The constructor tab's steps 2 to 4 and their handlers.
void BuildConstructorTab(Main& main);

// The hook of the start-up chain and the tab builder.
void RegisterConstructor(Program& program);

} // namespace vendaro
