#pragma once
// Sample supplier workbooks, one for each import script of baza/macros/import/. All three
// describe the same goods in their own layout, so every script turns its sample into the
// same price list.
#include <QString>
#include <QStringList>

#include <vector>

namespace vendaro::templates {

struct SupplierGoods {
    QString article, category, brand, name;
    double price = 0;
    int stock = 0;          // pieces on hand
    int warrantyMonths = 0;
};

std::vector<SupplierGoods> SampleSupplierGoods();

// The layouts (through the spreadsheet layer, saved as .xls):
//   Default  one sheet, a flat list with a category column;
//   NIX      one sheet, category and brand heading rows above the goods;
//   OLDI     a sheet per category after a sheet of terms.
bool WriteDefaultLayout(const QString& path, const std::vector<SupplierGoods>& goods);
bool WriteNixLayout(const QString& path, const std::vector<SupplierGoods>& goods);
bool WriteOldiLayout(const QString& path, const std::vector<SupplierGoods>& goods);

// sample_Default.xls, sample_NIX.xls and sample_OLDI.xls into `folder`.
bool MakeImportSamples(const QString& folder);

// The price record rows every script makes of the samples (row 0 the heading).
std::vector<QStringList> ExpectedPriceRows(const std::vector<SupplierGoods>& goods);

} // namespace vendaro::templates
