// Money and the amount in words: exact fixed point, parsing of grid texts, the Russian words.
#include "documents/propis.h"
#include "platform/money.h"

#include <gtest/gtest.h>

#include <ostream>

// Checks the fixed-point Money type and the spelling of an amount in Russian words, with no
// fixture and no state shared between tests. Most tests walk a table: a text goes through one of
// two parsers to a count of ten-thousandths, or through M and SumPropis to words. M builds inputs
// and expected values alike, so the later tests lean on Money::Parse, whose results are checked
// first in raw units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vendaro {
namespace {

// Dereferences the parse result unchecked, so the literal must be a valid amount; refused texts
// are tested through the parsers directly.
Money M(const char* text) { return *Money::Parse(QString::fromUtf8(text)); }

// A text and the count of ten-thousandths it reads as, or no amount.
struct UnitsCase {
    const char* text;
    // No value means the text is refused, which differs from 0: the empty text is refused by Parse
    // but reads as 0 in ParseMoneyText.
    std::optional<int64_t> units;
};

template <size_t N>
void ExpectUnits(const UnitsCase (&cases)[N], std::optional<Money> (*read)(const QString&))
{
    for (const auto& c : cases) {
        const auto m = read(QString::fromUtf8(c.text));
        // Must be fatal, because both optionals are dereferenced below; it leaves this helper at
        // the first mismatch, so later cases are not run.
        ASSERT_EQ(m.has_value(), c.units.has_value()) << c.text;
        if (m) {
            EXPECT_EQ(m->Units(), *c.units) << c.text;
        }
    }
}

TEST(Money, ParsesDecimalTextExactly)
{
    // The ties show half to even: 1,20745 lies between 12074 and 12075 units and goes down,
    // 1,20735 between 12073 and 12074 goes up. One unit above INT64_MAX is refused, not wrapped.
    const UnitsCase cases[] = {
        {"0", 0},
        {"1234,56", 12345600},
        {"1234.56", 12345600},
        {"  -0,05 ", -500},
        {"0,29", 2900},
        {"1 234,5", 12345000},
        {"1,20755", 12076},  // past the fourth decimal: half to even, a non-zero tail rounds up
        {"1,20745", 12074},
        {"1,20735", 12074},
        {"1,207450001", 12075},
        {"922337203685477,5807", INT64_MAX},
        {"922337203685477,5808", std::nullopt},
        {"", std::nullopt},
        {"12 p", std::nullopt},
        {"x1", std::nullopt},
        {"1,2,3", std::nullopt},
        {"-", std::nullopt},
        {"1e5", std::nullopt},
    };
    ExpectUnits(cases, &Money::Parse);
}

TEST(Money, GridMoneyTextDropsOnlyItsSuffix)
{
    // The suffix is a blank, a Latin or Cyrillic letter and a dot. Without the dot, "1500 p" stays
    // whole and is no amount; a lone suffix is refused although an empty text is 0.
    const UnitsCase cases[] = {
        {"", 0},
        {"1500,25 p.", 15002500},
        {"1500,25 \u0440.", 15002500},
        {"1500", 15000000},
        {"1250,5", 12505000},
        {"15", 150000},
        {"abc p.", std::nullopt},
        {" p.", std::nullopt},
        {"1500 руб", std::nullopt},
        {"1500 p", std::nullopt},
    };
    ExpectUnits(cases, &Money::ParseMoneyText);
}

TEST(Money, RoundingAndText)
{
    EXPECT_EQ(M("1,2075").RoundedToKopecks(), M("1,21"));
    EXPECT_EQ(M("1,2050").RoundedToKopecks(), M("1,2"));  // half to even
    EXPECT_EQ(M("1,2150").RoundedToKopecks(), M("1,22"));
    EXPECT_EQ(M("-1,2050").RoundedToKopecks(), M("-1,2"));
    EXPECT_EQ(M("-1,2051").RoundedToKopecks(), M("-1,21"));
    // MulDiv keeps four decimals, while MulDivKopecks ends on whole kopecks: 100 * 100 / 120 =
    // 83,333... gives 83,33.
    EXPECT_EQ(M("1000").MulDiv(1, 3), M("333,3333"));
    EXPECT_EQ(M("100").MulDivKopecks(100, 120), M("83,33"));
    // 0.29 has no exact binary form, and 0.29 * 100 falls just below 29 in a double, so cutting
    // off instead of rounding would give 28.
    EXPECT_EQ(Money::FromDouble(0.29)->Kopecks(), 29);
    EXPECT_EQ(Money::FromDouble(2.5 / 4.0), M("0,625"));
    EXPECT_FALSE(Money::FromDouble(1e300));
    EXPECT_EQ(M("1234,5000").Text(), QStringLiteral("1234,5"));
    EXPECT_EQ(M("-0,05").Text(), QStringLiteral("-0,05"));
    EXPECT_EQ(M("0").Text(), QStringLiteral("0"));
    // INT64_MIN has no positive counterpart in 64 bits, so its text cannot come from simply
    // negating the units.
    EXPECT_EQ(Money::FromUnits(INT64_MIN).Text(), QStringLiteral("-922337203685477,5808"));
    EXPECT_FALSE(Money::Add(Money::FromUnits(INT64_MAX), Money::FromUnits(1)));
}

TEST(SumPropis, Table)
{
    // Thousands are feminine ("одна", "две"), millions masculine, and 11 takes the plural where 21
    // takes the singular. Rounding precedes the range check: 999999999999,995 becomes
    // 1000000000000 and yields no words.
    const struct {
        const char* amount;
        const char* text;
    } cases[] = {
        {"1234,56", "Одна тысяча двести тридцать четыре рубля 56 копеек"},
        {"21,01", "Двадцать один рубль 01 копейка"},
        {"2002000,02", "Два миллиона две тысячи рублей 02 копейки"},
        {"11,11", "Одиннадцать рублей 11 копеек"},
        {"112,13", "Сто двенадцать рублей 13 копеек"},
        {"2000", "Две тысячи рублей 00 копеек"},
        {"5012000", "Пять миллионов двенадцать тысяч рублей 00 копеек"},
        {"1000000", "Один миллион рублей 00 копеек"},
        {"234,56", "Двести тридцать четыре рубля 56 копеек"},
        {"0,05", "Ноль рублей 05 копеек"},
        {"0", "Ноль рублей 00 копеек"},
        {"0,29", "Ноль рублей 29 копеек"},
        {"1,2075", "Один рубль 21 копейка"},
        {"1,2050", "Один рубль 20 копеек"},
        {"2,22", "Два рубля 22 копейки"},
        {"1001001,91", "Один миллион одна тысяча один рубль 91 копейка"},
        {"1000000000", "Один миллиард рублей 00 копеек"},
        {"3000111,04", "Три миллиона сто одиннадцать рублей 04 копейки"},
        {"99,995", "Сто рублей 00 копеек"},  // rounds into the next ruble
        // 106 characters: one line feed after the blank at position 70.
        {"987654321,99", "Девятьсот восемьдесят семь миллионов шестьсот пятьдесят четыре тысячи \n"
                         "триста двадцать один рубль 99 копеек"},
        {"999999999999,99", "Девятьсот девяносто девять миллиардов девятьсот девяносто девять "
                            "миллионов \nдевятьсот девяносто девять тысяч девятьсот девяносто "
                            "девять рублей 99 копеек"},
        {"-0,01", ""},
        {"1000000000000", ""},
        {"999999999999,995", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SumPropis(M(c.amount)), QString::fromUtf8(c.text)) << c.amount;
    EXPECT_EQ(SumPropis(std::nullopt), QString());
}

TEST(SumPropis, LineFeedOnlyPastSeventyCharacters)
{
    // Exactly 70 characters: no line feed.
    const QString seventy = SumPropis(M("100308841,77"));
    // Proves the sample sits exactly on the limit; otherwise the missing line feed below would say
    // nothing about the boundary.
    EXPECT_EQ(seventy.size(), 70);
    EXPECT_FALSE(seventy.contains(QChar(10)));
    // Longer: one line feed right after the first blank at position 70 or later (from 1),
    // the blank staying at the end of the first line; none when no blank stands there.
    for (const char* a : {"777777777,77", "987654321,99", "777777777777,77", "1777777,77",
                          "101308841,77"}) {
        const QString s = SumPropis(M(a));
        ASSERT_GT(s.size(), 70) << a;
        QString flat = s;
        flat.remove(QChar(10));
        // Index 69 is position 70 counted from 1. The search runs on the text without its line
        // feed, so the expected break is worked out independently.
        const qsizetype blank = flat.indexOf(u' ', 69);
        if (blank < 0) {
            EXPECT_FALSE(s.contains(QChar(10))) << a;
            continue;
        }
        // For 987654321,99 the blank is at index 69 and the line feed at 70.
        EXPECT_EQ(s.indexOf(QChar(10)), blank + 1) << a;
        EXPECT_EQ(s.count(QChar(10)), 1) << a;
    }
}

} // namespace
} // namespace vendaro
