#include "platform/textnum.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace vendaro {

namespace {

bool isSkipped(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

const QLocale& ProgramLocale()
{
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian;
}

namespace {

// The leading-number read; `commaToo` lets "," stand for the decimal point. None when no
// digit leads.
char16_t unitAt(QStringView t, qsizetype i) { return t.utf16()[i]; }
char16_t unitAt(QUtf8StringView t, qsizetype i) { return char16_t(uchar(t.data()[i])); }

// Plain digits, as most cells hold, read the same without the locale's parser.
template <typename Text>
std::optional<double> plainDigits(const Text& text)
{
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    int64_t v = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = unitAt(text, i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return double(v);
}


// Every character a number can hold is ASCII, so UTF-8 bytes read one by one give the same
// number as the UTF-16 text.
template <typename Text>
std::optional<double> leadingNumber(const Text& text, bool commaToo)
{
    if (text.isEmpty())
        return std::nullopt;  // most cells of a day's columns
    // The accepted characters are gathered into a plain C string and read locale-free.
    std::string mantissa;
    std::string exponent;
    bool negative = false;
    bool seenSign = false, seenDigit = false, seenPoint = false, nonZero = false;
    enum { Mantissa, ExpStart, ExpDigits } state = Mantissa;
    bool expNegative = false;

    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = unitAt(text, i);
        if (isSkipped(c))
            continue;
        if (state == Mantissa) {
            if (isDigit(c)) {
                mantissa += char(c);
                seenDigit = true;
                nonZero = nonZero || c != u'0';
            } else if ((c == u'+' || c == u'-') && !seenSign && !seenDigit && !seenPoint) {
                seenSign = true;
                negative = c == u'-';
            } else if ((c == u'.' || (commaToo && c == u',')) && !seenPoint) {
                seenPoint = true;
                mantissa += '.';
            } else if ((c == u'e' || c == u'E') && seenDigit) {
                state = ExpStart;
            } else {
                break;
            }
        } else if (state == ExpStart) {
            if (c == u'+' || c == u'-') {
                expNegative = c == u'-';
                state = ExpDigits;
            } else if (isDigit(c)) {
                exponent += char(c);
                state = ExpDigits;
            } else {
                break;
            }
        } else {
            if (!isDigit(c))
                break;
            exponent += char(c);
        }
    }
    if (!seenDigit)
        return std::nullopt;

    std::string number = mantissa;
    if (!exponent.empty()) {
        number += expNegative ? "e-" : "e";
        number += exponent;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, which every rounding and check rejects; too small is 0.
        value = (nonZero && !expNegative) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

} // namespace

double LeadingNumber(const QString& text)
{
    return leadingNumber(QStringView(text), false).value_or(0.0);
}

double LeadingNumber(QUtf8StringView text)
{
    if (const auto v = plainDigits(text))
        return *v;
    return leadingNumber(text, false).value_or(0.0);
}

std::optional<double> QuantityValue(const QString& text)
{
    return leadingNumber(QStringView(text), true);
}

std::optional<double> QuantityValue(QUtf8StringView text)
{
    if (const auto v = plainDigits(text))
        return v;
    return leadingNumber(text, true);
}

QString MoneyNumberText(const QString& text)
{
    const qsizetype n = text.size();
    if (n >= 3 && text[n - 3] == u' ' && text[n - 1] == u'.'
        && (text[n - 2] == u'p' || text[n - 2] == u'\u0440'))
        return text.left(n - 3);
    return text;
}

QUtf8StringView MoneyNumberText(QUtf8StringView text)
{
    const QByteArrayView b(text.data(), text.size());
    for (const QByteArrayView suffix : {QByteArrayView(" p."), QByteArrayView(" \xD1\x80.")})
        if (b.endsWith(suffix))
            return text.chopped(suffix.size());
    return text;
}

double MoneyValue(const QString& text) { return LeadingNumber(MoneyNumberText(text)); }


std::optional<double> SystemNumber(QUtf8StringView text)
{
    if (const auto v = plainDigits(text))
        return v;
    return SystemNumber(QString::fromUtf8(text.data(), text.size()));
}

std::optional<double> SystemNumber(const QString& text)
{
    if (const auto v = plainDigits(QStringView(text)))
        return v;
    bool ok = false;
    const double value = ProgramLocale().toDouble(text, &ok);
    // The locale reader also takes "inf" and "nan", which are no numbers here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

template <typename T>
std::optional<T> roundTo(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const double r = std::nearbyint(x);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

} // namespace

std::optional<int16_t> RoundInt16(double x)
{
    return roundTo<int16_t>(x);
}

std::optional<int32_t> RoundInt32(double x)
{
    return roundTo<int32_t>(x);
}

QString FileNumberText(double x)
{
    if (x == 0.0)
        return QStringLiteral("0"); // -0 included
    // Whole numbers of up to 15 digits print as they are: the quick way to the same text.
    if (std::abs(x) < 1e15 && x == std::trunc(x))
        return QString::number(int64_t(x));
    QString s = QString::number(x, 'g', 15);
    s.replace(u'e', u'E');
    return s;
}

void FileNumberText(double x, QByteArray& out)
{
    // Whole numbers, the common case, without a QString on the way.
    if (std::abs(x) < 1e15 && x == std::trunc(x)) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, int64_t(x)).ptr;
        out.resize(end - buf);
        std::memcpy(out.data(), buf, size_t(end - buf));
        return;
    }
    out = FileNumberText(x).toLatin1();
}

QString ShortestText(double x)
{
    QString s = FileNumberText(x);
    s.replace(u'.', ProgramLocale().decimalPoint());
    return s;
}

QString MoneyText(double x)
{
    return ShortestText(x) + kMoneySuffix;
}

QString MoneyText(const QString& numberText)
{
    return numberText + kMoneySuffix;
}

namespace {

// The locale's short date with a four-digit year, so that a date read back is never
// taken for another century.
QString shortDateFormat()
{
    QString f = ProgramLocale().dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

} // namespace

QString ShortDate(const QDate& d)
{
    if (!d.isValid())
        return QString();
    return ProgramLocale().toString(d, shortDateFormat());
}

QDate ParseShortDate(const QString& text)
{
    const QString t = text.trimmed();
    const QString f = shortDateFormat();
    QDate d = ProgramLocale().toDate(t, f);
    if (!d.isValid()) {
        // Days and months written without their leading zero.
        QString relaxed = f;
        relaxed.replace(QLatin1String("dd"), QLatin1String("d"));
        relaxed.replace(QLatin1String("MM"), QLatin1String("M"));
        d = ProgramLocale().toDate(t, relaxed);
    }
    return d;
}

QColor ToQColor(int32_t colour)
{
    const uint32_t c = uint32_t(colour);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

int32_t FromQColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

int32_t QBColor(int index)
{
    static constexpr int32_t palette[16] = {
        RGB(0, 0, 0),       RGB(0, 0, 128),     RGB(0, 128, 0),     RGB(0, 128, 128),
        RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(128, 128, 0),   RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 255),     RGB(0, 255, 0),     RGB(0, 255, 255),
        RGB(255, 0, 0),     RGB(255, 0, 255),   RGB(255, 255, 0),   RGB(255, 255, 255),
    };
    if (index < 0 || index > 15)
        return 0;
    return palette[index];
}

} // namespace vendaro
