#include "platform/textnum.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

// There is no field for failure because LeadingNumber returns a plain double: a text without a
// number gives 0, the same as a written zero.
struct NumberCase {
    const char16_t* text;
    double value;
};

} // namespace

// Blanks, tabs and line breaks are skipped even inside the number, so "1\t2\n3" reads as 123 and
// "2 e 3" as 2000. A comma ends the number: "2,5" is 2.
TEST(TextNum, LeadingNumberReadsOnlyTheNumberAtTheStart)
{
    // An exponent counts only when a digit stands before it and digits follow it: "1.e2" is 100,
    // but ".e2" is 0, and "1e+" falls back to 1. A second exponent ends the number, so "1e2e3"
    // stays 100.
    const NumberCase cases[] = {
        {u"", 0},           {u"abc", 0},          {u"  12abc", 12},      {u"-3e2x", -300},
        {u"1.2.3", 1.2},    {u".5", 0.5},         {u"e5", 0},            {u"+", 0},
        {u"-", 0},          {u"+7", 7},           {u"2,5", 2},           {u"1 000", 1000},
        {u"1\t2\n3", 123},  {u"- 5", -5},         {u"--5", 0},           {u"5-", 5},
        {u"1e", 1},         {u"1e+", 1},          {u"1e-2", 0.01},       {u"1E3", 1000},
        {u"2 e 3", 2000},   {u"1e2e3", 100},      {u"1.e2", 100},        {u".e2", 0},
        {u"1d2", 1},        {u"&H10", 0},         {u"118 p.", 118},      {u"007", 7},
        {u"12\r3", 12},     {u"3.5%", 3.5},       {u"1e-400", 0},        {u"0.1", 0.1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_DOUBLE_EQ(LeadingNumber(text), c.value) << text.toStdString();
    }
    // Too large a number becomes infinity, while 1e-400 in the table above sinks to 0. Infinity is
    // then caught by the rounding step, which returns no value for it.
    EXPECT_TRUE(std::isinf(LeadingNumber(u"1e400"_qs)));
    EXPECT_FALSE(RoundInt32(LeadingNumber(u"1e400"_qs)).has_value());
}

TEST(TextNum, LeadingNumberOfUtf8ReadsAsTheText)
{
    // Plain digits take a short way of their own; every text reads as its UTF-16 form does.
    for (const char16_t* t : {u"", u"0", u"007", u"1234", u"123456789012345", u"1234567890123456",
                              u"12345678901234567890", u"12a", u"12 ", u" 12", u"-12", u"1.5", u"Цена 5",
                              u"5 мес."}) {
        // The digit strings straddle the precision of a double: any 15-digit integer is exact, but
        // from 2^53, a 16-digit number, some integers are not. The 20-digit one also exceeds a
        // signed 64-bit integer.
        const QString text = QString::fromUtf16(t);
        const QByteArray utf8 = text.toUtf8();
        // Exact equality is meant here, not EXPECT_DOUBLE_EQ: both overloads must arrive at the
        // very same double.
        EXPECT_EQ(LeadingNumber(QUtf8StringView(utf8)), LeadingNumber(text)) << text.toStdString();
    }
    // The loop proves only that the overloads agree with each other; this line pins the value
    // itself.
    EXPECT_EQ(LeadingNumber(QUtf8StringView("123456789012345")), 123456789012345.0);
}

// Only the suffix itself is dropped, written with a Latin or a Cyrillic p; any other text is
// read whole.
TEST(TextNum, MoneyTextDropsOnlyItsSuffix)
{
    // The suffix is a space, a small p and a point at the very end. "5 p. p." loses one suffix and
    // keeps "5 p.", while "5p." and "5 p. " keep everything. The value is still 5 in these cases,
    // because the number is read from the start of the text and what follows it is ignored.
    const struct {
        const char16_t* text;
        const char16_t* number;
        double value;
    } cases[] = {
        {u"118 p.", u"118", 118},
        {u"118 \u0440.", u"118", 118},
        {u"118", u"118", 118},
        {u"1500", u"1500", 1500},
        {u"12", u"12", 12},
        {u"", u"", 0},
        {u" p.", u"", 0},
        {u"99.5 p.", u"99.5", 99.5},
        {u"1 000 234 p.", u"1 000 234", 1000234},
        {u"70 руб", u"70 руб", 70},
        {u"5abc", u"5abc", 5},
        {u"5 P.", u"5 P.", 5},
        {u"5p.", u"5p.", 5},
        {u"5 p", u"5 p", 5},
        {u"5 p. ", u"5 p. ", 5},
        {u"5 p.p.", u"5 p.p.", 5},
        {u"5 p. p.", u"5 p.", 5},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(MoneyNumberText(text), QString::fromUtf16(c.number)) << text.toStdString();
        EXPECT_DOUBLE_EQ(MoneyValue(text), c.value) << text.toStdString();
        // The same cut of the UTF-8 text, as the warehouse save reads its grid.
        const QByteArray utf8 = text.toUtf8();
        // The suffix is three bytes long with a Latin p but four with a Cyrillic one, so the cut
        // can't be a fixed number of bytes. The view owns no text, which is why utf8 is a named
        // local that outlives it.
        const QUtf8StringView cut = MoneyNumberText(QUtf8StringView(utf8));
        EXPECT_EQ(QString::fromUtf8(cut.data(), cut.size()), QString::fromUtf16(c.number)) << text.toStdString();
    }
}

TEST(TextNum, SystemNumberNeedsTheWholeTextInTheLocaleFormat)
{
    // Stops the test at once under another locale, where the table below would fail line by line
    // for a reason unrelated to SystemNumber.
    ASSERT_EQ(ProgramLocale().decimalPoint(), u","_qs) << "the program reads Russian numbers";
    struct Case {
        const char16_t* text;
        std::optional<double> value;
    };
    // Unlike LeadingNumber, one stray character spoils the whole text: "12abc" and "5 p." give
    // nothing, and so does "2.5" with its point. Blanks around the number are allowed, and a
    // no-break space may group the digits.
    const Case cases[] = {
        {u"2,5", 2.5},    {u" 2,5 ", 2.5},     {u"-3", -3},        {u"+3", 3},
        {u"0", 0},        {u"1,5e3", 1500},    {u"1\u00a0000,5", 1000.5},
        {u"", {}},        {u"  ", {}},         {u"2.5", {}},       {u"12abc", {}},
        {u"abc", {}},     {u"inf", {}},        {u"nan", {}},       {u"1,2,3", {}},
        {u"5 p.", {}},
        {u"007", 7},      {u"123456789012345", 123456789012345.0},
        {u"1234567890123456", 1234567890123456.0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const auto got = SystemNumber(text);
        EXPECT_EQ(got.has_value(), c.value.has_value()) << text.toStdString();
        const QByteArray utf8 = text.toUtf8();
        // Compares the optionals themselves, so two refusals count as equal and two values must
        // match exactly.
        EXPECT_EQ(SystemNumber(QUtf8StringView(utf8)), got) << "as UTF-8: " << text.toStdString();
        // Reading an empty optional is undefined, and a mismatch has already been reported above.
        if (got && c.value) {
            EXPECT_DOUBLE_EQ(*got, *c.value) << text.toStdString();
        }
    }
}

TEST(TextNum, QuantityValueTakesAPointOrACommaAsTheDecimalSeparator)
{
    struct Case {
        const char16_t* text;
        std::optional<double> value;
    };
    // The first point or comma is the decimal separator and a second one ends the number, so
    // "1,2,3" and "1.2,3" both give 1.2. Text after the number is ignored, but text before it, as
    // in "шт 2", leaves no value. That keeps a missing quantity apart from a written "0".
    const Case cases[] = {
        {u"2.5", 2.5},     {u"2,5", 2.5},      {u" 0,5 ", 0.5},    {u"-0.5", -0.5},
        {u"3", 3},         {u",5", 0.5},       {u"1,5e2", 150},    {u"2 шт", 2},
        {u"1,2,3", 1.2},   {u"1.2,3", 1.2},    {u"1 000,5", 1000.5}, {u"0", 0},
        {u"", {}},         {u"  ", {}},        {u"abc", {}},       {u"-", {}},
        {u",", {}},        {u"шт 2", {}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const auto got = QuantityValue(text);
        EXPECT_EQ(got.has_value(), c.value.has_value()) << text.toStdString();
        if (got && c.value) {
            EXPECT_DOUBLE_EQ(*got, *c.value) << text.toStdString();
        }
    }
}

TEST(TextNum, RoundingGoesHalfToEvenAndRefusesOverflow)
{
    struct Case {
        double x;
        std::optional<int> r16;
        std::optional<long long> r32;
    };
    const double nan = std::nan("");
    // The range is checked after rounding, which makes the two ends differ. 32767.5 goes to the
    // even 32768 and no longer fits 16 bits, whereas -32768.5 goes to the even -32768 and does.
    // The same happens at the 32-bit ends.
    const Case cases[] = {
        {2.5, 2, 2},          {3.5, 4, 4},          {-2.5, -2, -2},       {-3.5, -4, -4},
        {0.5, 0, 0},          {1.5, 2, 2},          {2.4999, 2, 2},       {-0.4, 0, 0},
        {32767.0, 32767, 32767},        {32767.4, 32767, 32767},
        {32767.5, {}, 32768},           {-32768.5, -32768, -32768},
        {-32769.0, {}, -32769},         {2147483647.4, {}, 2147483647LL},
        {2147483647.5, {}, {}},         {-2147483648.5, {}, -2147483648LL},
        {nan, {}, {}},                  {INFINITY, {}, {}},
    };
    for (const auto& c : cases) {
        const auto a = RoundInt16(c.x);
        const auto b = RoundInt32(c.x);
        EXPECT_EQ(a.has_value(), c.r16.has_value()) << c.x;
        EXPECT_EQ(b.has_value(), c.r32.has_value()) << c.x;
        if (a && c.r16) {
            EXPECT_EQ(*a, *c.r16) << c.x;
        }
        if (b && c.r32) {
            EXPECT_EQ(*b, *c.r32) << c.x;
        }
    }
}

TEST(TextNum, IntIsTheFloor)
{
    // Negative numbers go down, not towards zero: -2.1 gives -3, where a cast to int would give
    // -2.
    EXPECT_EQ(Int(2.9), 2);
    EXPECT_EQ(Int(-2.1), -3);
    EXPECT_EQ(Int(-2.0), -2);
    EXPECT_EQ(Int(99.999999), 99);
    // The progress percentage: Int(row / count * 100).
    EXPECT_EQ(Int(1.0 / 3.0 * 100), 33);
}

TEST(TextNum, ShortestTextUsesTheDecimalCommaAndNoNoise)
{
    struct Case {
        double x;
        const char16_t* text;
    };
    // Fifteen significant digits are kept and trailing zeros dropped. The sum 0.1 + 0.2 is really
    // 0.30000000000000004, which shows as 0,3. Minus zero loses its sign.
    const Case cases[] = {
        {0, u"0"},              {-0.0, u"0"},            {5, u"5"},
        {-3, u"-3"},            {2.5, u"2,5"},           {0.1 + 0.2, u"0,3"},
        {1234567.89, u"1234567,89"},                     {100.10, u"100,1"},
        {123456789012345.0, u"123456789012345"},         {1.0 / 3.0, u"0,333333333333333"},
        {0.0001, u"0,0001"},    {-1049.5, u"-1049,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortestText(c.x), QString::fromUtf16(c.text)) << c.x;
    EXPECT_EQ(MoneyText(1049.5), u"1049,5 p."_qs);
    EXPECT_EQ(MoneyText(u"71"_qs), u"71 p."_qs);
    // What is written reads back.
    for (double x : {2.5, -1049.5, 0.3, 1234567.89})
        EXPECT_DOUBLE_EQ(SystemNumber(ShortestText(x)).value_or(-1), x);
}

TEST(TextNum, RecordFilesKeepNumbersWithAPoint)
{
    struct Case {
        double x;
        const char* text;
    };
    // Whole numbers of up to fifteen digits are written out, and 1e15 switches to an exponent. The
    // last case has sixteen digits, so it is rounded and doesn't return as the same double; the
    // read-back check below therefore compares with the value of the text, not with x.
    const Case cases[] = {
        {2.5, "2.5"},   {0.1 + 0.2, "0.3"}, {-1049.5, "-1049.5"}, {0, "0"},
        {-0.0, "0"},    {17, "17"},         {1e20, "1E+20"},      {1.0 / 3.0, "0.333333333333333"},
        {999999999999999.0, "999999999999999"}, {-123456789012345.0, "-123456789012345"},
        {1e15, "1E+15"}, {-1e15, "-1E+15"}, {4503599627370497.0, "4.5035996273705E+15"},
    };
    // The buffer starts filled and is reused for each case, so an overload that appended, or left
    // the tail of a longer text, would fail.
    QByteArray bytes("left over");
    for (const auto& c : cases) {
        EXPECT_EQ(FileNumberText(c.x), QString(c.text)) << c.x;
        FileNumberText(c.x, bytes);
        EXPECT_EQ(bytes, QByteArray(c.text)) << c.x;
        EXPECT_EQ(QuantityValue(QUtf8StringView(bytes)), QuantityValue(QString(c.text))) << c.x;
        // What the file keeps reads back as a quantity; the screen shows it with the comma.
        EXPECT_DOUBLE_EQ(QuantityValue(FileNumberText(c.x)).value_or(-1), QString(c.text).toDouble());
        EXPECT_EQ(ShortestText(c.x), QString(c.text).replace(u'.', u','));
    }
}

TEST(TextNum, ShortDateHasAFourDigitYearAndReadsBack)
{
    const QDate d(2024, 3, 5);
    EXPECT_EQ(ShortDate(d), u"05.03.2024"_qs);
    EXPECT_EQ(ParseShortDate(u"05.03.2024"_qs), d);
    EXPECT_EQ(ParseShortDate(u" 5.3.2024 "_qs), d);
    EXPECT_EQ(ParseShortDate(ShortDate(QDate(1999, 12, 31))), QDate(1999, 12, 31));
    EXPECT_FALSE(ParseShortDate(u""_qs).isValid());
    // A day that doesn't exist is refused, not carried over into March.
    EXPECT_FALSE(ParseShortDate(u"31.02.2024"_qs).isValid());
    EXPECT_FALSE(ParseShortDate(u"2024-03-05"_qs).isValid());
    EXPECT_FALSE(ParseShortDate(u"05.03.24"_qs).isValid()) << "no guessing of the century";
    // An invalid date and an empty text map to each other, so "no date" survives a round trip.
    EXPECT_EQ(ShortDate(QDate()), QString());
}

TEST(TextNum, ColoursAreRedPlus256GreenPlus65536Blue)
{
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FF);
    EXPECT_EQ(RGB(0, 0, 255), 0xFF0000);
    // QColor packs red into the high byte while these numbers keep it in the low one, so handing
    // the number over unconverted would swap red and blue. RGB(10, 20, 30) is 10 + 5120 + 1966080
    // = 1971210.
    EXPECT_EQ(ToQColor(RGB(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(FromQColor(QColor(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(FromQColor(ToQColor(0x123456)), 0x123456);

    const int32_t expected[16] = {
        RGB(0, 0, 0),       RGB(0, 0, 128),     RGB(0, 128, 0),     RGB(0, 128, 128),
        RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(128, 128, 0),   RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 255),     RGB(0, 255, 0),     RGB(0, 255, 255),
        RGB(255, 0, 0),     RGB(255, 0, 255),   RGB(255, 255, 0),   RGB(255, 255, 255),
    };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(QBColor(i), expected[i]) << i;
    // Literal values check the table without going through RGB: index 1 is a half-bright blue, 128
    // * 65536.
    EXPECT_EQ(QBColor(1), 0x800000);
    EXPECT_EQ(QBColor(7), 0xC0C0C0);
    // An index outside 0 to 15 gives 0, which is also black, so a caller can't tell the two apart.
    EXPECT_EQ(QBColor(16), 0);
    EXPECT_EQ(QBColor(-1), 0);
}

TEST(TextNum, TwipsAndPixels)
{
    // A pixel is 15 twips, rounded to the nearest and alike for both signs: 7 gives 0, 8 gives 1,
    // -8 gives -1. Going back yields a multiple of 15, so 8 twips would return as 15.
    const std::pair<int, int> cases[] = {
        {0, 0}, {15, 1}, {7, 0}, {8, 1}, {1695, 113}, {375, 25}, {-15, -1}, {-8, -1}, {-7, 0},
    };
    for (auto [twips, px] : cases)
        EXPECT_EQ(Px(twips), px) << twips;
    EXPECT_EQ(Twips(113), 1695);
}
