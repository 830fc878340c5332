#pragma once
// The one way the template tool saves a workbook, so that every template prints alike.
#include "platform/office/excel.h"

#include <QString>

namespace vendaro::templates {

// Every sheet on A4 (a sheet turned to landscape stays so), its columns fitted across one page, with no header and no footer (the
// office would print the sheet's name and "Page 1" there); sheet 1 active. Written beside
// `path` and moved over it only when complete; the workbook stays open.
bool SaveTemplate(office::XlWorkbook wb, const QString& path);

} // namespace vendaro::templates
