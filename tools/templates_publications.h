#pragma once
// The templates of the price publications: the printed price list and the price tags.
#include "platform/office/excel.h"

#include <QString>

namespace vendaro::templates {

// Six sheets "Печать 1" .. "Печать 6", each four blocks of name, price and price with sales
// tax across an A4 page.
bool WritePriceList(office::XlWorkbook wb);

// The price tags: sheet 1 "Print", empty, laid out for three tags across an A4 page; sheet
// "Cennic" with the eight designs, each a block of three columns by six rows with its text
// boxes (the price box first, then the firm box where the design has one).
bool WriteCennic(office::XlWorkbook wb);

// The preview picture of each design, `folder`/cennic1.png .. cennic8.png, made from the
// saved workbook `xls`: each block pasted onto its "Print" sheet as the program pastes it,
// that sheet turned into PDF by the office and the block cut out of the page.
bool WriteCennicPictures(const QString& xls, const QString& folder);

} // namespace vendaro::templates
