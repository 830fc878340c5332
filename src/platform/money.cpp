/*
 * Counts money in whole ten-thousandths held in 64 bits and turns doubles and typed text into that
 * count and back. Products pass through a 128-bit integer and are narrowed at the end, so no digit
 * is lost before the one rounding. DivRoundEven does that rounding for the integer operations,
 * while Parse rounds from the digits it reads and FromDouble from the scaled double. Parse and
 * Text take the decimal mark from the same program locale, so Parse reads what Text writes.
 */
#include "money.h"
#include "textnum.h"

#include <cmath>
#include <limits>

namespace vendaro {

namespace {

using Wide = __int128;

// n / d to the nearest whole number, halves to the even one; d > 0.
Wide DivRoundEven(Wide n, Wide d)
{
    // C++ division cuts toward zero, so a negative remainder is moved into 0..d-1 and the quotient
    // down by one. For -25 / 10, q -2 and r -5 become q -3 and r 5; that is a half and -3 is odd,
    // so the result is -2.
    Wide q = n / d;
    Wide r = n % d; // of n's sign
    if (r < 0) {
        r += d;
        q -= 1;
    }
    const Wide twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += 1;
    return q;
}

std::optional<int64_t> Narrow(Wide x)
{
    if (x > Wide(std::numeric_limits<int64_t>::max()) || x < Wide(std::numeric_limits<int64_t>::min()))
        return std::nullopt;
    return int64_t(x);
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F); }

} // namespace

std::optional<Money> Money::FromDouble(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const double scaled = std::nearbyint(x * double(kScale));
    // 2^63 itself is out of range; the largest double below it is in.
    if (scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18)
        return std::nullopt;
    return Money(int64_t(scaled));
}

std::optional<Money> Money::Parse(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+' || text[i] == QChar(0x2212))) {
        negative = text[i] != u'+';
        ++i;
    }
    Wide whole = 0, frac = 0;
    int digits = 0, fracDigits = 0;
    bool point = false;
    // The first decimal past the fourth and whether anything non-zero follows it.
    int roundDigit = -1;
    bool sticky = false;
    const QChar decimal = ProgramLocale().decimalPoint().at(0);
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            const int d = c.unicode() - u'0';
            ++digits;
            if (!point) {
                whole = whole * 10 + d;
                // Checked at every digit, so a long run of digits cannot overflow the wide integer
                // either.
                if (whole > Wide(std::numeric_limits<int64_t>::max()))
                    return std::nullopt;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                sticky = true;
            }
        } else if (!point && (c == decimal || c == u'.' || c == u',')) {
            point = true;
        } else if (!point && IsBlank(c) && digits > 0 && i + 1 < n && text[i + 1].isDigit()) {
            // a thousands separator between digits
        } else {
            break;
        }
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    if (digits == 0 || i != n)
        return std::nullopt;
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    // "0,12345" gives 1234 with rounding digit 5 and nothing after it: 1234 is even and stays.
    // "0,12355" gives 1235, which is odd and becomes 1236.
    Wide units = whole * kScale + frac;
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || units % 2 != 0)))
        units += 1;
    if (negative)
        units = -units;
    const auto v = Narrow(units);
    if (!v)
        return std::nullopt;
    return Money(*v);
}

std::optional<Money> Money::ParseMoneyText(const QString& text)
{
    if (text.isEmpty())
        return Money();
    return Parse(MoneyNumberText(text));
}

Money Money::RoundedToKopecks() const
{
    return Money(int64_t(DivRoundEven(v_, kPerKopeck) * kPerKopeck));
}

Money Money::MulDiv(int64_t num, int64_t den) const
{
    return Money(Narrow(DivRoundEven(Wide(v_) * num, den)).value_or(v_));
}

Money Money::MulDivKopecks(int64_t num, int64_t den) const
{
    // One division, not two roundings in a row: 1497 units times 1/10 are 149.7, so 100 to the
    // kopeck, where rounding to 150 first would give 200.
    return Money(Narrow(DivRoundEven(Wide(v_) * num, Wide(den) * kPerKopeck) * kPerKopeck).value_or(v_));
}

QString Money::Text() const
{
    const bool negative = v_ < 0;
    // Through the wide type: -INT64_MIN has no 64-bit value.
    const Wide a = negative ? -Wide(v_) : Wide(v_);
    const Wide whole = a / kScale;
    int frac = int(a % kScale);
    QString s = negative ? QStringLiteral("-") : QString();
    s += QString::number(qulonglong(whole));
    if (frac != 0) {
        // The leading zeros count: 10500 units have the fraction 500, written "0500" and cut to
        // "05".
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += ProgramLocale().decimalPoint() + f;
    }
    return s;
}

std::optional<Money> Money::Add(Money a, Money b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a.v_, b.v_, &r))
        return std::nullopt;
    return Money(r);
}

} // namespace vendaro
