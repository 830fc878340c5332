#pragma once
// Money of the business documents: an exact count of ten-thousandths in 64 bits, so that line
// sums add up without the drift of doubles and kopecks come from the digits themselves.
#include <QString>

#include <cstdint>
#include <optional>

namespace vendaro {

class Money {
public:
    static constexpr int64_t kScale = 10000; // ten-thousandths per ruble
    static constexpr int64_t kPerKopeck = 100;

    constexpr Money() = default;
    static constexpr Money FromUnits(int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money FromRubles(int64_t rubles) { return Money(rubles * kScale); }
    // To the nearest ten-thousandth, halves to the even neighbour; none when not finite or
    // out of range.
    static std::optional<Money> FromDouble(double x);
    // A decimal text in the program locale's format ("1234,5", "-0,05"); a point is taken
    // as well. Digits past the fourth decimal round half to even. Blanks around the number
    // and thousands separators are allowed; anything else is no money.
    static std::optional<Money> Parse(const QString& text);
    // A money text of the grids ("1234,5 p."): its suffix dropped when it has one (see
    // MoneyNumberText), the rest parsed; the empty text is 0.
    static std::optional<Money> ParseMoneyText(const QString& text);

    constexpr int64_t Units() const { return v_; }
    double ToDouble() const { return double(v_) / double(kScale); }
    // Whole rubles toward zero and the kopecks of the fraction (cut), both of the value's
    // sign.
    constexpr int64_t Rubles() const { return v_ / kScale; }
    constexpr int Kopecks() const { return int((v_ % kScale) / kPerKopeck); }
    // To whole kopecks, halves to the even neighbour.
    Money RoundedToKopecks() const;
    // The value times num / den, to the nearest ten-thousandth (halves to even); den > 0.
    Money MulDiv(int64_t num, int64_t den) const;
    // The same, to the nearest kopeck.
    Money MulDivKopecks(int64_t num, int64_t den) const;

    // Decimal text with only the decimals it needs, in the program locale ("1234,5", "0").
    QString Text() const;

    // Sums that leave the 64-bit range give none.
    static std::optional<Money> Add(Money a, Money b);

    constexpr Money operator-() const { return Money(-v_); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.v_ - b.v_); }
    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    constexpr explicit Money(int64_t v) : v_(v) {}
    int64_t v_ = 0;
};

} // namespace vendaro
