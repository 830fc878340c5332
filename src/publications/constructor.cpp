/*
 * Turns price rows and a page template into the finished bytes of the order page. The template is
 * parsed once, on first use, and held in a function-local static, as is the group table. The page
 * positions of that table index the option lists too, so its order fixes which list stands where.
 * OptionList makes the text of one list, PageParts puts the date into the fixed pieces, and
 * PageBytes interleaves the two. All text stays Unicode until PageBytes encodes the joined page in
 * one last step.
 */
#include "publications/constructor.h"

#include "platform/textnum.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

// The resource lives in the core library; a static library keeps it only when named.
static void LoadPageResource() { Q_INIT_RESOURCE(constructor); }

namespace vendaro::constructor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDatePlaceholder = QStringLiteral("{PRICE_DATE}");
const QString kPieceHeader = QStringLiteral("## piece ");

// Code page 1251 from 0x80 to 0xBF; 0x98 is unassigned. 0xC0 to 0xFF are U+0410 to U+044F.
constexpr char16_t kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The byte of a character, or 0 when the code page lacks it (NUL itself included).
char Cp1251Byte(char32_t c)
{
    if (c > 0 && c < 0x80)
        return static_cast<char>(c);
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<char>(0xC0 + (c - 0x0410));
    // The index in the table is the offset from 0x80: U+2116 stands at index 57 and gives 0xB9.
    // The unassigned slot holds 0 and is skipped, otherwise NUL would match it and come out as
    // 0x98.
    for (int i = 0; i < 64; ++i) {
        if (kHighHalf[i] != 0 && kHighHalf[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return 0;
}

// The pieces as the resource spells them, line feeds for line ends.
struct RawPieces {
    std::array<QStringList, kPartCount> lines;
    std::array<bool, kPartCount> openEnd{};
};

// Splits the resource at its header lines and gathers the lines under each into the piece the
// header numbers. Lines before the first header, or under a number outside 0 to kPartCount - 1,
// are dropped. When the resource does not open, every piece stays empty.
RawPieces ReadPieces()
{
    LoadPageResource();
    RawPieces raw;
    QFile file(QStringLiteral(":/publications/constructor_page.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return raw;
    const QString text = QString::fromUtf8(file.readAll());
    int current = -1;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(kPieceHeader)) {
            // A header "## piece 2 (no line end)" leaves "2 (no line end)" here: the first word
            // picks piece 2 and the bracketed note sets its open end.
            const QString rest = line.mid(kPieceHeader.size());
            current = rest.section(QLatin1Char(' '), 0, 0).toInt();
            if (current < 0 || current >= kPartCount)
                current = -1;
            else
                raw.openEnd[current] = rest.contains(QStringLiteral("(no line end)"));
            continue;
        }
        if (current >= 0)
            raw.lines[current].append(line);
    }
    // The file's last line feed ends the last piece; it opens no line of it.
    if (!raw.lines[kPartCount - 1].isEmpty() && raw.lines[kPartCount - 1].last().isEmpty())
        raw.lines[kPartCount - 1].removeLast();
    return raw;
}

const RawPieces& Pieces()
{
    // The read runs on the first call only, and its result, even an empty one, is kept until the
    // process ends.
    static const RawPieces raw = ReadPieces();
    return raw;
}

bool IsPlainNumber(const QString& text)
{
    // What the page's Number() adds up: digits with at most one decimal point.
    int digits = 0, points = 0;
    // isDigit() also accepts digits of other scripts, so the ASCII test is needed beside it.
    // "12.50" passes; "1 200", "-5" and a lone "." do not.
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 0x80)
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

} // namespace

int Group::scriptNumber() const
{
    // The position comes from the object's address, so this works only on an element of Groups(),
    // not on a copy. Index 0 gives 2, index 1 gives 4 and the last, 18, gives 38.
    const auto& all = Groups();
    const auto index = static_cast<int>(this - all.data());
    return 2 * index + 2;
}

const std::array<Group, kGroupCount>& Groups()
{
    // Rows stand in page order, while the second value is the place in Combo13. Those values must
    // stay a permutation of 0 to 18, because InitConstructorOn uses them as array indexes.
    static const std::array<Group, kGroupCount> groups = {{
        {"Корпус", 4, "Case", "Case_pr"},
        {"Материнская плата", 0, "MB", "MB_pr"},
        {"Процессор", 1, "Processor", "Processor_pr"},
        {"Память", 2, "Memory", "Memory_pr"},
        {"Винчестер", 3, "HDD", "HDD_pr"},
        {"CD-ROM", 5, "CD", "CD_pr"},
        {"Видео", 6, "Video", "Video_pr"},
        {"Монитор", 7, "Monitor", "Monitor_pr"},
        {"Аудио", 8, "Audio", "Audio_pr"},
        {"Колонки", 9, "Speaker", "Speaker_pr"},
        {"Модем", 10, "Modem", "Modem_pr"},
        {"Программы", 11, "Soft", "Soft_pr"},
        {"Дополнительно", 12, "Addition", "Addition_pr"},
        {"Мышь", 13, "Mouse", "Mouse_pr"},
        {"Клавиатура", 14, "KeyBoard", "KeyBoard_pr"},
        {"Аксессуары", 15, "Addition2", "Addition2_pr"},
        {"Принтер", 16, "Printer", "Printer_pr"},
        {"Кабель к принтеру", 17, "Cabel", "Cabel_pr"},
        {"Сканер", 18, "Scaner", "Scaner_pr"},
    }};
    return groups;
}

int GroupOf(const QString& text)
{
    const auto& all = Groups();
    for (int p = 0; p < kGroupCount; ++p) {
        if (text == QString::fromUtf8(all[p].text))
            return p;
    }
    return -1;
}

QString PriceDateText(const QDate& day)
{
    return ProgramLocale().toString(day, QStringLiteral("dd MMMM yyyy")) + QStringLiteral(" г.");
}

std::array<QString, kPartCount> PageParts(const QString& priceDate)
{
    const RawPieces& raw = Pieces();
    std::array<QString, kPartCount> parts;
    for (int k = 0; k < kPartCount; ++k) {
        // join() puts CR LF between lines only, so the end of the last line is added separately.
        // Lines "a" and "b" give "a\r\nb\r\n", or "a\r\nb" for an open end; a piece without lines
        // stays empty.
        QString piece = raw.lines[k].join(kCrLf);
        if (!raw.openEnd[k] && !raw.lines[k].isEmpty())
            piece += kCrLf;
        parts[k] = piece.replace(kDatePlaceholder, priceDate);
    }
    return parts;
}

QString OptionPrice(const QString& money)
{
    // Blanks at the ends are ignored for the test only; the price is returned with them. An empty
    // result tells OptionList to leave the row out.
    const QString price = MoneyNumberText(money);
    return IsPlainNumber(price.trimmed()) ? price : QString();
}

QString OptionLine(const QString& name, const QString& priceText)
{
    // The name goes inside a double-quoted value and again into the visible text, so a quote or
    // angle bracket in it would break the markup.
    const QString clean = CleanHtmlName(name);
    return QStringLiteral("<option value=\"") + priceText + QStringLiteral(" - ") + clean +
           QStringLiteral("\">") + clean + QStringLiteral("</option>") + kCrLf;
}

QString OptionList(const std::vector<GoodsRow>& rows)
{
    QString list;
    for (const GoodsRow& row : rows) {
        if (!row.selected || row.mark.isEmpty())
            continue;
        const QString price = OptionPrice(row.price);
        if (!price.isEmpty())
            list += OptionLine(row.name, price);
    }
    return list;
}

QString UnquotedAttribute(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Each source character is looked at once, so the "&" of a reference just written is not
        // escaped again.
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        case '`': out += QStringLiteral("&#96;"); break;
        case '=': out += QStringLiteral("&#61;"); break;
        default:
            // Blanks would end the value; control characters are no text of a page.
            if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("&#%1;").arg(c.unicode());
            else
                out += c;
        }
    }
    return out;
}

QByteArray Cp1251(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        // A surrogate pair is joined first so that it yields one reference: U+1F600 becomes
        // "&#128512;", not two numbers.
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), *p++);
        if (c == '\r' || c == '\n') {
            // CR LF, a lone CR and a lone LF are each one line end.
            if (c == '\r' && p < end && *p == '\n')
                ++p;
            out += "\r\n";
            continue;
        }
        if (const char b = Cp1251Byte(c))
            out += b;
        else
            out += "&#" + QByteArray::number(static_cast<quint32>(c)) + ';';
    }
    return out;
}

QByteArray PageBytes(const std::array<QString, kPartCount>& parts,
                     const std::array<QString, kGroupCount>& groups, const QString& email,
                     const QString& site)
{
    QString page;
    qsizetype size = email.size() + site.size() + 100;
    for (const QString& s : parts)
        size += s.size() + 2;
    for (const QString& s : groups)
        size += s.size() + 2;
    page.reserve(size);

    // The second text follows the first directly, before the CR LF. This lets an address complete
    // the line that an open-ended piece has begun.
    auto text = [&page](const QString& a, const QString& b = QString()) {
        page += a;
        page += b;
        page += kCrLf;
    };
    text(parts[0]);
    text(parts[1], UnquotedAttribute(email));
    // The site closes an attribute's value: left empty, the value would take the field's
    // name that follows on the next line.
    text(parts[2], site.isEmpty() ? QStringLiteral("\"\"") : UnquotedAttribute(site));
    text(parts[3]);
    text(parts[4]);
    // Each list is followed by the piece that closes it and leads to the next. With five pieces
    // before the loop, the last one used is 5 + 18 = 23, the end of the array.
    for (int k = 0; k < kGroupCount; ++k) {
        text(groups[k]);
        text(parts[5 + k]);
    }
    // The references made by UnquotedAttribute are plain ASCII, so encoding leaves them unchanged.
    return Cp1251(page);
}

} // namespace vendaro::constructor

namespace vendaro {

QString CleanHtmlName(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('<'), QLatin1Char('('));
    s.replace(QLatin1Char('>'), QLatin1Char(')'));
    s.replace(QLatin1Char('"'), QStringLiteral("''"));
    return s;
}

} // namespace vendaro
