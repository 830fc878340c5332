#pragma once
// Shared helpers of the spreadsheet tests.
#include "platform/office/excel.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace vendaro::test {

// A small picture file for AddPicture.
inline QString WritePicture(const QString& path)
{
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    img.save(path, "PNG");
    return path;
}

// A flat ODF workbook with a Basic module, for the macro tests.
QString WriteMacroWorkbook(const QString& path, const QString& basicSource);

// Opens a workbook with its macros allowed to run, as the macro tests need.
inline office::Status OpenWithMacros(office::ExcelApp& app, const QString& path)
{
    office::XlWorkbooks::OpenOptions opts;
    opts.macros = true;
    office::Status st = office::Status::Failed;
    app.Workbooks().Open(path, opts, &st);
    return st;
}

// Writes a workbook of `sheets` sheets, sheet k holding "Лист k" in A1 and `rows` rows below.
QString WriteSheets(const QString& path, int sheets, int rows);

} // namespace vendaro::test
