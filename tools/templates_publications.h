#pragma once
// The templates of the price publications: the printed price list and the price tags.
#include "platform/office/excel.h"

namespace vendaro::templates {

// Six sheets "Печать 1" .. "Печать 6", each four blocks of name, price and price with sales
// tax across an A4 page.
bool WritePriceList(office::XlWorkbook wb);

} // namespace vendaro::templates
