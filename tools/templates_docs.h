#pragma once
// The templates of the business documents in baza/print/.
#include "platform/office/excel.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace vendaro::templates {

// Each file, relative to the data folder, and the writer of its sheet on a new workbook.
std::vector<std::pair<QString, std::function<bool(office::XlWorkbook)>>> DocumentTemplates();

} // namespace vendaro::templates
