/*
 * Spells a ruble amount by cutting it into three-digit groups, from billions down to units.
 * SumPropis refuses what PropisFits rejects, then has Group append each group's words and hand
 * back the number that decides the ending of the noun behind it, which Pick turns into a word
 * form. The units group comes last, so its number is still at hand when the word for rubles is
 * chosen.
 */
#include "documents/propis.h"

#include <array>

namespace vendaro {

namespace {

constexpr int64_t kLimitRubles = 1000000000000LL; // one thousand billion

const std::array<const char*, 20> kUnits = {
    "",          "один ",        "два ",        "три ",         "четыре ",
    "пять ",     "шесть ",       "семь ",       "восемь ",      "девять ",
    "десять ",   "одиннадцать ", "двенадцать ", "тринадцать ",  "четырнадцать ",
    "пятнадцать ", "шестнадцать ", "семнадцать ", "восемнадцать ", "девятнадцать "};
const std::array<const char*, 10> kTens = {"",          "",           "двадцать ", "тридцать ",
                                           "сорок ",    "пятьдесят ", "шестьдесят ",
                                           "семьдесят ", "восемьдесят ", "девяносто "};
const std::array<const char*, 10> kHundreds = {"",         "сто ",      "двести ",  "триста ",
                                               "четыреста ", "пятьсот ", "шестьсот ", "семьсот ",
                                               "восемьсот ", "девятьсот "};

// Word forms for u = 0 or u > 4, u = 1, u = 2 to 4.
struct Forms {
    const char* many;
    const char* one;
    const char* few;
};
const Forms kBillions{"миллиардов ", "миллиард ", "миллиарда "};
const Forms kMillions{"миллионов ", "миллион ", "миллиона "};
const Forms kThousands{"тысяч ", "тысяча ", "тысячи "};
const Forms kRubles{"рублей", "рубль", "рубля"};
const Forms kKopecks{" копеек", " копейка", " копейки"};

const char* Pick(const Forms& f, int u)
{
    if (u == 1)
        return f.one;
    if (u >= 2 && u <= 4)
        return f.few;
    return f.many;
}

// Appends the words of one group of three digits and returns its u (0 for an empty group).
int Group(QString& out, int g, bool feminine)
{
    if (g == 0)
        return 0;
    out += QString::fromUtf8(kHundreds[g / 100]);
    // Ten to nineteen are single words: for 112, t is 1, kTens[1] is empty and u is 12, giving
    // "сто двенадцать "; for 134, u is 4 after "тридцать ".
    const int t = (g % 100) / 10;
    out += QString::fromUtf8(kTens[t]);
    const int u = t <= 1 ? g % 100 : g % 10;
    if (feminine && u == 1)
        out += QStringLiteral("одна ");
    else if (feminine && u == 2)
        out += QStringLiteral("две ");
    else
        out += QString::fromUtf8(kUnits[u]);
    return u;
}

} // namespace

bool PropisFits(Money amount)
{
    // Rounding comes before both tests: a negative fraction that rounds to zero passes, and an
    // amount just below the limit that rounds up to it is refused.
    const Money r = amount.RoundedToKopecks();
    return r.Units() >= 0 && r.Rubles() < kLimitRubles;
}

QString SumPropis(std::optional<Money> amount)
{
    if (!amount || !PropisFits(*amount))
        return QString();
    const Money m = amount->RoundedToKopecks();
    const int64_t rubles = m.Rubles();
    const int kop = m.Kopecks();
    QString s;
    const struct {
        int64_t div;
        const Forms* word;
        bool feminine;
    } groups[] = {{1000000000LL, &kBillions, false},
                  {1000000LL, &kMillions, false},
                  {1000LL, &kThousands, true},
                  {1LL, nullptr, false}};
    int u = 0;
    for (const auto& g : groups) {
        const int value = int((rubles / g.div) % 1000);
        u = Group(s, value, g.feminine);
        // An empty group gets no noun: 1000000 reads "Один миллион рублей", with nothing said for
        // the thousands.
        if (g.word && value != 0)
            s += QString::fromUtf8(Pick(*g.word, u));
    }
    if (rubles == 0)
        s = QStringLiteral("ноль ");
    s += QString::fromUtf8(Pick(kRubles, u)) + u' ';
    s += QString::number(kop).rightJustified(2, u'0');
    // 11 to 19 must reach Pick whole: 11 gives " копеек", whereas 21 is cut to 1 and gives "
    // копейка".
    s += QString::fromUtf8(Pick(kKopecks, kop < 20 ? kop : kop % 10));
    s[0] = s[0].toUpper();
    if (s.size() > 70) {
        const qsizetype blank = s.indexOf(u' ', 69);
        if (blank >= 0)
            s.insert(blank + 1, QChar(10));
    }
    return s;
}

} // namespace vendaro
