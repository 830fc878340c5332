// The configurator page's bytes: the pieces, the option lines and the writer, without a window.
#include "publications/constructor.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <iconv.h>
#include <unistd.h>

namespace vendaro::test {
namespace {

using namespace constructor;

QByteArray GoldenFile(const QString& name)
{
    QFile f(QStringLiteral(VENDARO_SOURCE_DIR "/tests/publications/data/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Lines(const QString& piece) { return piece.split(QStringLiteral("\r\n")); }

// A page of two groups, as the shop would write it on 5 March 2026.
TEST(ConstructorPage, TwoGroupsMatchTheGoldenPageByteForByte)
{
    std::array<QString, kGroupCount> groups;
    groups[0] = OptionList({{"Корпус Miditower ATX 450W", "V", "2450 p.", true},
                            {"Корпус Fractal Design & Co", "V", "3100 p.", true}});
    groups[2] = OptionList({{"Процессор <BOX> \"Intel\" Core i5", "V", "15200 p.", true}});
    const QByteArray page = PageBytes(PageParts(PriceDateText(QDate(2026, 3, 5))), groups,
                                      QStringLiteral("zakaz@shop.example"),
                                      QStringLiteral("www.shop.example"));
    const QByteArray golden = GoldenFile(QStringLiteral("constructor_two_groups.htm"));
    ASSERT_EQ(page.size(), golden.size());
    EXPECT_EQ(page, golden);
}

TEST(ConstructorPage, PiecesHaveTheirLinesAndOpenEnds)
{
    const auto parts = PageParts(QStringLiteral("01 января 2027 г."));
    // Lines of each piece that ends with CR LF: the text after the last CR LF is empty.
    auto lineCount = [&](int k) { return Lines(parts[k]).size() - 1; };
    EXPECT_EQ(lineCount(0), 35);
    EXPECT_EQ(lineCount(3), 21);
    EXPECT_EQ(lineCount(4), 3);
    for (int k = 5; k <= 22; ++k)
        EXPECT_EQ(lineCount(k), k == 7 ? 6 : 8) << "piece " << k;
    EXPECT_EQ(lineCount(23), 53);
    EXPECT_EQ(parts[1], QStringLiteral("<FORM action=mailto:"));
    EXPECT_TRUE(parts[2].endsWith(QStringLiteral("\r\n<INPUT type=hidden value=")));
    EXPECT_TRUE(parts[2].startsWith(QStringLiteral(" method=post>\r\n")));
    EXPECT_TRUE(parts[3].startsWith(QStringLiteral(" name=TO>\r\n")));
    // No stray bare line feed anywhere.
    for (const QString& p : parts)
        EXPECT_EQ(p.count(QLatin1Char('\n')), p.count(QStringLiteral("\r\n")));
    // The charset a browser knows.
    EXPECT_EQ(Lines(parts[0])[3],
              QStringLiteral("<META http-equiv=Content-Type content='text/html; charset=windows-1251'>"));
    // The price date in the header and in the hidden field.
    EXPECT_EQ(Lines(parts[3])[8],
              QStringLiteral("<P><FONT color=#0000a0>Цены на 01 января 2027 г.</FONT></P></TH>"));
    EXPECT_EQ(Lines(parts[23])[11], QStringLiteral("value=\"01 января 2027 г.\" name=PriceDate>"));
}

// Every group row of the pieces names the group's caption, list, script number and price
// field, in page order; the form's element names come out in the order the script counts.
TEST(ConstructorPage, GroupRowsFollowTheGroupTable)
{
    const auto parts = PageParts(QStringLiteral("x"));
    const auto& g = Groups();
    for (int p = 0; p < kGroupCount; ++p) {
        const QStringList head = Lines(parts[4 + p]);
        const int at = head.size() - 4;  // caption, list, None, and the empty rest
        EXPECT_EQ(head[at], QStringLiteral("<P>%1</P></TH>").arg(QString::fromUtf8(g[p].text)));
        EXPECT_EQ(head[at + 1],
                  QStringLiteral("%1 onfocus=setcost() onchange=setprice(%2) size=1 name=%3>")
                      .arg(p == 0 ? QStringLiteral("<TD width=200><SELECT") : QStringLiteral("<TD><SELECT"))
                      .arg(g[p].scriptNumber())
                      .arg(QString::fromLatin1(g[p].list)));
        EXPECT_EQ(g[p].scriptNumber(), 2 * p + 2);
        const QStringList close = Lines(parts[5 + p]);
        EXPECT_TRUE(close[0].contains(QStringLiteral("value=0 name=%1>").arg(QString::fromLatin1(g[p].priceField))))
            << close[0].toStdString();
    }
    EXPECT_EQ(Lines(parts[7])[0], QStringLiteral(
        "</SELECT><INPUT type=hidden onchange=setcost() value=0 name=Processor_pr></TD></TR>"));

    QString all;
    for (const QString& p : parts)
        all += p;
    QStringList names;
    static const QRegularExpression element(
        QStringLiteral("<(?:INPUT|SELECT|TEXTAREA)\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression name(QStringLiteral("\\bname=(\\w+)"));
    static const QRegularExpression value(QStringLiteral("\\bvalue=(\\w+)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // Tags that run over two lines are joined first.
    QString flat = all;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (auto it = element.globalMatch(flat); it.hasNext();) {
        const QString attrs = it.next().captured(1);
        const auto n = name.match(attrs);
        names << (n.hasMatch() ? n.captured(1) : value.match(attrs).captured(1));
    }
    QStringList expected{"SUBJECT", "TO", "Message", "Cost", "Computer", "price"};
    for (const Group& grp : g)
        expected << QString::fromLatin1(grp.list) << QString::fromLatin1(grp.priceField);
    expected << "Note" << "Cost" << "PriceDate" << "Pay" << "Pay" << "FIO" << "Tel1" << "Org"
             << "Tel2" << "E_mail" << "Fax" << QStringLiteral("Заказать") << QStringLiteral("Очистить");
    EXPECT_EQ(names.join(' ').toStdString(), expected.join(' ').toStdString());
    EXPECT_EQ(names.size(), kFormElements);
}

TEST(ConstructorPage, GroupBoxOrderAndLookup)
{
    const auto& g = Groups();
    std::array<int, kGroupCount> seen{};
    for (const Group& grp : g)
        ++seen[grp.boxIndex];
    for (int n : seen)
        EXPECT_EQ(n, 1);
    // "Корпус" is fifth in the box and first on the page.
    EXPECT_EQ(g[0].boxIndex, 4);
    EXPECT_EQ(GroupOf(QStringLiteral("Корпус")), 0);
    EXPECT_EQ(GroupOf(QStringLiteral("Сканер")), 18);
    EXPECT_EQ(GroupOf(QStringLiteral("корпус")), -1);
    EXPECT_EQ(GroupOf(QString()), -1);
    EXPECT_EQ(GroupOf(QStringLiteral("Корпус ")), -1);
}

TEST(ConstructorPage, CleanHtmlNameTable)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"Корпус ATX", "Корпус ATX"},
        {"<BOX>", "(BOX)"},
        {"a>b<c", "a)b(c"},
        {"15\" монитор", "15'' монитор"},
        {"\"\"", "''''"},
        {"AT&T 'x'", "AT&T 'x'"},
        {"<\"&\">", "(''&'')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanHtmlName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ConstructorPage, OptionLinesTakeSelectedGoodsWithAPrice)
{
    EXPECT_EQ(OptionLine(QStringLiteral("Мышь <USB>"), QStringLiteral("1850")),
              QStringLiteral("<option value=\"1850 - Мышь (USB)\">Мышь (USB)</option>\r\n"));
    const struct {
        const char* money;
        const char* price;
    } prices[] = {
        {"1850 p.", "1850"}, {"0 p.", "0"}, {"12.5 p.", "12.5"}, {"", ""}, {" p.", ""},
        {"5 p", ""},  // no money suffix: read whole, and that is no number
        {"abc p.", ""}, {"1850", "1850"}, {"1850 \u0440.", "1850"}, {"18", "18"}, {"1,5 p.", ""},
        {"1.2.3 p.", ""}, {" 77 p.", " 77"},
    };
    for (const auto& c : prices)
        EXPECT_EQ(OptionPrice(QString::fromUtf8(c.money)), QString::fromUtf8(c.price)) << c.money;

    const QString list = OptionList({
        {"Взят", "V", "100 p.", true},
        {"Не выбран", "V", "200 p.", false},
        {"Категория", "", "", true},
        {"Без цены", "x", "", true},
        {"Нет в наличии", "-", "300 p.", true},
        {"Без цифр", "V", "abc p.", true},
    });
    EXPECT_EQ(list, QStringLiteral("<option value=\"100 - Взят\">Взят</option>\r\n"
                                   "<option value=\"300 - Нет в наличии\">Нет в наличии</option>\r\n"));
    EXPECT_EQ(OptionList({}), QString());
}

TEST(ConstructorPage, UnquotedAttributeCannotEndTheTag)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"zakaz@shop.ru", "zakaz@shop.ru"},
        {"", ""},
        {"a b", "a&#32;b"},
        {"x>y", "x&gt;y"},
        {"x<y", "x&lt;y"},
        {"\"q\"", "&quot;q&quot;"},
        {"'q'", "&#39;q&#39;"},
        {"a&b", "a&amp;b"},
        {"a\tb\nc", "a&#9;b&#10;c"},
        {"почта@магазин.рф", "почта@магазин.рф"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnquotedAttribute(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Every ASCII character, alone and between letters, comes back whole from the written value when
// it is read as an unquoted attribute value is read, and the value never holds a character that
// ends it or that a browser may take for a quote.
TEST(ConstructorPage, UnquotedAttributeKeepsEveryAsciiCharacter)
{
    // The value as a browser reads it: up to a blank or ">", references decoded.
    auto read = [](const QString& value, qsizetype* used) {
        QString out;
        qsizetype i = 0;
        for (; i < value.size(); ++i) {
            const QChar c = value[i];
            if (c == '>' || c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r')
                break;
            if (c != '&') {
                out += c;
                continue;
            }
            const qsizetype end = value.indexOf(';', i);
            const QString name = end < 0 ? QString() : value.mid(i + 1, end - i - 1);
            static const QHash<QString, QChar> named{
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            bool ok = false;
            const int code = name.startsWith('#') ? name.mid(1).toInt(&ok) : 0;
            if (ok)
                out += QChar(code);
            else if (named.contains(name))
                out += named.value(name);
            else
                return QStringLiteral("<bare & at %1>").arg(i);
            i = end;
        }
        *used = i;
        return out;
    };
    const QString forbidden = QStringLiteral("\"'`<>= \t\n\f\r\v");
    for (ushort u = 1; u < 128; ++u) {
        for (const QString& text : {QString(QChar(u)), QStringLiteral("a") + QChar(u) + "b"}) {
            const QString value = UnquotedAttribute(text);
            qsizetype used = 0;
            EXPECT_EQ(read(value, &used), text) << "character " << u;
            EXPECT_EQ(used, value.size()) << "character " << u;
            for (QChar c : value)
                EXPECT_FALSE(forbidden.contains(c) || c.unicode() < 32 || c.unicode() == 127)
                    << "character " << u << " written as " << value.toStdString();
        }
    }
}

// Our code page table agrees with the C library's for every byte the code page defines.
TEST(ConstructorPage, Cp1251AgreesWithIconv)
{
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int checked = 0;
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        char in[1] = {static_cast<char>(b)};
        char out[8] = {};
        char* ip = in;
        char* op = out;
        size_t il = 1, ol = sizeof out;
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1))
            continue;  // a byte the code page leaves unassigned
        const QString ch = QString::fromUtf8(out, op - out);
        EXPECT_EQ(Cp1251(ch), QByteArray(1, static_cast<char>(b))) << "byte " << b;
        ++checked;
    }
    iconv_close(cd);
    EXPECT_GE(checked, 250);
}

TEST(ConstructorPage, Cp1251WritesWhatItLacksAsReferences)
{
    EXPECT_EQ(Cp1251(QStringLiteral("Ёж №5")), QByteArray("\xA8\xE6 \xB9" "5"));
    EXPECT_EQ(Cp1251(QStringLiteral("Grüße")), QByteArray("Gr&#252;&#223;e"));
    EXPECT_EQ(Cp1251(QStringLiteral("日本")), QByteArray("&#26085;&#26412;"));
    // One reference for a character outside the basic plane, not two halves.
    EXPECT_EQ(Cp1251(QString::fromUtf8("\xF0\x9F\x96\xA5")), QByteArray("&#128421;"));
    EXPECT_EQ(Cp1251(QStringLiteral("a\nb\r\nc\rd\n")), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
    EXPECT_FALSE(Cp1251(QStringLiteral("€ – —")).contains('?'));
}

TEST(ConstructorPage, EmailAndSiteStayInsideTheirAttributes)
{
    const std::array<QString, kGroupCount> none{};
    const QByteArray page = PageBytes(PageParts(QStringLiteral("d")), none,
                                      QStringLiteral("a b>c@x.ru"), QStringLiteral("\"site\" <x>"));
    EXPECT_TRUE(page.contains("<FORM action=mailto:a&#32;b&gt;c@x.ru\r\n method=post>"));
    EXPECT_TRUE(page.contains("<INPUT type=hidden value=&quot;site&quot;&#32;&lt;x&gt;\r\n name=TO>"));
    // Empty texts leave the parts as they are.
    const QByteArray plain = PageBytes(PageParts(QStringLiteral("d")), none, QString(), QString());
    EXPECT_TRUE(plain.contains("<FORM action=mailto:\r\n method=post>"));
    // An empty site is an empty quoted value, so the field keeps its name.
    EXPECT_TRUE(plain.contains("<INPUT type=hidden value=\"\"\r\n name=TO>"));
    // Before any list is written every group offers "None" alone.
    EXPECT_EQ(plain.count("<option value="), kGroupCount);
}

} // namespace
} // namespace vendaro::test
