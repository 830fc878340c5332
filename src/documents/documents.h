#pragma once
// The business documents of the document menu: each is made from its template in
// "baza/print/" into a working copy of the same name in "baza/temp/", and five of them are
// filled from the current order, the firm and the client. The fill works on an open sheet and
// is called by the makers, the tests and the benchmark alike.
#include "platform/money.h"
#include "platform/office/excel.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vendaro {

class Program;

// Section "Data" of the settings store and the keys of the three counters.
inline const QString kSectionData = QStringLiteral("Data");
inline const QString kCounterSchet = QStringLiteral("Номер счета");
inline const QString kCounterSchetFactura = QStringLiteral("Номер счетфактуры");
inline const QString kCounterNaklad = QStringLiteral("Номер накладной");

struct DocLine {
    QString name;
    int16_t quantity = 1;
    Money sum;
};

// Name, address, telephone, settlement account, correspondent account, bank, INN, BIK.
struct Requisites {
    QString name, address, telephone, account, corrAccount, bank, inn, bik;
};

// Everything a document takes from the program, read once before anything is written.
struct DocInput {
    std::vector<DocLine> lines;
    QDate date;
    Requisites firm, client;
    QString director;
    int16_t ndsPercent = 20;
    Money total() const;    // of the line sums
    int64_t units() const;  // the positive quantities added up
};

// The quantity of an order line: 1 for the empty text, else the leading number ("." as the
// decimal point, a comma ends it, no number is 0) to the nearest whole, halves to even; none
// when it does not fit 16 bits.
std::optional<int16_t> DocQuantity(const QString& text);

// Reads the order grid, the order date and the requisites of the running program; a line sum
// is taken to whole kopecks (halves to even), so that every amount a document prints adds up
// to the total its words spell. None, and the reason in *error, when a line or the date
// cannot be read.
std::optional<DocInput> ReadDocInput(QString* error);

// The VAT in a sum that includes it at `percent`: the amount without VAT is
// sum * 100 / (100 + percent) to the kopeck, the VAT the rest, so that the two add up. A
// percent below 0 counts as 0.
struct VatSplit {
    Money without, vat;
};
VatSplit SplitVat(Money sum, int percent);

// A price for one piece: the sum over the quantity to four decimals; none for a quantity of 0.
std::optional<Money> UnitPrice(Money sum, int16_t quantity);

// The values of one line of the VAT invoice: the unit price without VAT (column E), the
// amount without VAT (F), the VAT (I) and the amount with VAT (J), which is the line sum.
struct VatLine {
    std::optional<Money> unitPrice;
    Money without, vat, with;
};
VatLine VatInvoiceLine(const DocLine& line, int percent);
// The cells B to J of that line as the sheet gets them, from its values `v`.
QVector<QVariant> VatInvoiceRow(const DocLine& line, const VatLine& v, int percent);
// What follows the VAT invoice's closing caption: the total in words and the VAT in it, both
// to the kopeck.
QString VatInvoiceSentence(Money total, int percent, Money vat);

// The cells B to G of line `k` (from 0) of the invoice and of the waybill; the waybill writes
// its prices as texts.
QVector<QVariant> SchetRow(const DocLine& line, int k);
QVector<QVariant> NakladRow(const DocLine& line, int k);
// The number and date of a numbered document as its heading shows them.
QString DocNumberText(int32_t number, const QDate& date);
// The number format of the money columns: two decimals, thousands apart.
inline const QString kDocMoneyFormat = QStringLiteral("#,##0.00");

// The fills of the five documents on worksheet 1 of a fresh copy of the template. True when
// every value was written.
bool FillSchet(office::XlWorksheet ws, const DocInput& in, int32_t number);
bool FillSchetFactura(office::XlWorksheet ws, const DocInput& in, int32_t number);
bool FillNaklad(office::XlWorksheet ws, const DocInput& in, int32_t number);
bool FillGarant(office::XlWorksheet ws, const DocInput& in, const QString& logoPath);
bool FillDogovor(office::XlWorksheet ws, const DocInput& in);

// The contract's preamble and requisite blocks.
QString DogovorPreamble(const DocInput& in);
QString RequisiteBlock(const Requisites& r);

// The next number of a counter: the stored one plus 1. None, and the reason in *error, when
// the stored text is no number, is below 0, or the counter is used up (at the largest 32-bit
// number or past it). Nothing is stored here.
std::optional<int32_t> NextDocNumber(const QString& key, QString* error);

// The makers. True when the working copy was made (and filled); false when nothing was made,
// the operator having been told why. A numbered document's counter advances only with a
// filled, saved copy.
bool MakePrixodOrder();
bool MakeRasxodOrder();
bool MakePlatPor();
bool MakeDoveren();
bool MakeSchet();
bool MakeSchetFactura();
bool MakeNaklad();
bool MakeGarant();
bool MakeDogovor();

// Sets the nine makers into the document menu of the program.
void RegisterDocuments(Program& program);

} // namespace vendaro
