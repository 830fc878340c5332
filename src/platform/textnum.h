#pragma once
// Number, text, date and colour helpers shared by every reader and writer of cell texts.
#include <QColor>
#include <QDate>
#include <QLocale>
#include <QByteArray>
#include <QString>
#include <QUtf8StringView>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vendaro {

// The locale of every text the program stores or shows (dates, month names, the decimal
// comma): Russian, whatever the desktop's locale, so that data written under LANG=C read the
// same.
const QLocale& ProgramLocale();

// Leading-number read: blanks, tabs and line feeds are skipped wherever they stand; sign,
// digits with at most one "." and an optional exponent, up to the first character that
// cannot continue the number. No number at the start gives 0; a comma ends the number.
double LeadingNumber(const QString& text);
double LeadingNumber(QUtf8StringView text);
// The number of a money text: the text less its suffix when it ends with " p." (a Latin p, or
// the Cyrillic "р" that looks the same); any other text whole, as typed ("1500" is 1500).
QString MoneyNumberText(const QString& text);
QUtf8StringView MoneyNumberText(QUtf8StringView text);
// A money text ("123 p.") read as a number: MoneyNumberText, then LeadingNumber.
double MoneyValue(const QString& text);
// System-format read: the whole text must be a number in the program locale's format
// (its decimal comma); anything else, the empty text included, is no number.
std::optional<double> SystemNumber(const QString& text);
std::optional<double> SystemNumber(QUtf8StringView text);
// A quantity of the warehouse, read one way by the stock, the day close and the sales book
// so that they never disagree: the leading number with "." or "," as its decimal separator;
// none when the text does not start with a number.
std::optional<double> QuantityValue(const QString& text);
std::optional<double> QuantityValue(QUtf8StringView text);

// Half-to-even rounding into 16 and 32 bits; out of range is no number.
std::optional<int16_t> RoundInt16(double x);
std::optional<int32_t> RoundInt32(double x);
// The largest whole number not above x.
inline double Int(double x) { return std::floor(x); }

// Shortest decimal text: up to 15 significant digits, the program locale's decimal comma,
// no thousands separator, no trailing zeros. For the screen and the documents.
QString ShortestText(double x);
// The same with a decimal point, as record files keep numbers whatever the locale.
QString FileNumberText(double x);
// The same into `out`, for a pass that writes many.
void FileNumberText(double x, QByteArray& out);
// The number's text followed by " p.".
QString MoneyText(double x);
QString MoneyText(const QString& numberText);
inline const QString kMoneySuffix = QStringLiteral(" p.");

// Short date of the program locale (dd.MM.yyyy), both ways, always with a four-digit year; an invalid
// date gives the empty text, a text that is no date an invalid date.
QString ShortDate(const QDate& d);
QDate ParseShortDate(const QString& text);

// Platform colour numbers: red + 256 * green + 65536 * blue.
constexpr int32_t RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }
QColor ToQColor(int32_t colour);
int32_t FromQColor(const QColor& c);
// The sixteen-colour console palette (QBColor); an index outside 0 to 15 gives black.
int32_t QBColor(int index);

// Twips to pixels at 15 twips per pixel, to the nearest pixel (15 is odd: no ties).
constexpr int Px(int twips) { return twips >= 0 ? (twips + 7) / 15 : -((7 - twips) / 15); }
constexpr int Twips(int px) { return px * 15; }

} // namespace vendaro
