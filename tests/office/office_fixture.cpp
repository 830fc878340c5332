/*
 * Makes the workbooks the spreadsheet tests work on and reads .xls cells back without the office.
 * The macro workbook is written directly as flat ODF text, while the one with several sheets is
 * built through ExcelApp. Cells are read by a Python script in a process of its own, which hands
 * its result back as JSON. Nothing is kept between calls.
 */
#include "office_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace vendaro::test {

QString WriteMacroWorkbook(const QString& path, const QString& basicSource)
{
    // A bare < or & in the Basic source would break the XML. The template is filled by a single
    // arg call, so a %1 inside the source itself stays as written.
    QString src = basicSource.toHtmlEscaped();
    const QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:script="urn:oasis:names:tc:opendocument:xmlns:script:1.0"
 xmlns:ooo="http://openoffice.org/2004/office"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:scripts>
  <office:script script:language="ooo:Basic">
   <ooo:libraries>
    <ooo:library-embedded ooo:name="Standard">
     <ooo:module ooo:name="Module1">
      <ooo:source-code>%1</ooo:source-code>
     </ooo:module>
    </ooo:library-embedded>
   </ooo:libraries>
  </office:script>
 </office:scripts>
 <office:body>
  <office:spreadsheet>
   <table:table table:name="Sheet1"><table:table-row><table:table-cell/></table:table-row></table:table>
  </office:spreadsheet>
 </office:body>
</office:document>
)").arg(src);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(xml.toUtf8());
    return path;
}

std::map<QString, XlrdCell> XlrdCells(const QString& path, int sheet, const QStringList& cells)
{
    // Cell names are split into base-26 letters and a row number: "F21" gives column 6 and row 21,
    // so indexes 5 and 20, and "AA3" gives 1 * 26 + 1 = 27, so index 26. The letters must be
    // capitals, as ord(ch) - 64 counts from A = 1. The format code is found through xf_list, which
    // xlrd fills only with formatting_info=True.
    static const char* script = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(int(sys.argv[2]) - 1)
names = {0: 'empty', 1: 'text', 2: 'number', 3: 'date', 4: 'bool', 5: 'error', 6: 'blank'}
out = {}
for a in sys.argv[3:]:
    letters = a.rstrip('0123456789')
    col = 0
    for ch in letters:
        col = col * 26 + ord(ch) - 64
    row, col = int(a[len(letters):]) - 1, col - 1
    if row >= sheet.nrows or col >= sheet.ncols:
        out[a] = {'type': 'empty', 'value': '', 'format': ''}
        continue
    cell = sheet.cell(row, col)
    fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
    out[a] = {'type': names[cell.ctype], 'value': cell.value, 'format': fmt}
print(json.dumps(out))
)";
    QProcess p;
    // After -c Python sets sys.argv[0] to "-c", so the path is argv[1], the sheet argv[2] and the
    // cell names follow from argv[3].
    QStringList args = {QStringLiteral("-c"), QString::fromUtf8(script), path, QString::number(sheet)};
    args << cells;
    // The system's interpreter, which has the distribution's xlrd.
    p.start(QStringLiteral("/usr/bin/python3"), args);
    std::map<QString, XlrdCell> out;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return out;
    const QJsonObject all = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QJsonObject c = it.value().toObject();
        out[it.key()] = {c.value("type").toString(), c.value("value").toVariant(),
                         c.value("format").toString()};
    }
    return out;
}

QString WriteSheets(const QString& path, int sheets, int rows)
{
    office::ExcelApp app;
    auto wb = app.Workbooks().Add();
    for (int k = 1; k <= sheets; ++k) {
        auto ws = k == 1 ? wb.Worksheets(1) : wb.AddSheet(QStringLiteral("Лист%1").arg(k));
        if (k == 1)
            ws.SetName(QStringLiteral("Лист1"));
        // The heading row has one cell and the others two: sheet 3 with two rows gets "Лист 3" in
        // A1, then "Строка 1 листа 3" and 1, "Строка 2 листа 3" and 2.
        office::Table t;
        t.push_back({QStringLiteral("Лист %1").arg(k)});
        for (int r = 0; r < rows; ++r)
            t.push_back({QStringLiteral("Строка %1 листа %2").arg(r + 1).arg(k), r + 1});
        ws.Cells(1, 1).SetValues(t);
    }
    // The file is saved with sheet 1 active, so a test that later finds another sheet active knows
    // the action under test chose it.
    wb.Worksheets(1).Activate();
    wb.SaveAs(path);
    wb.Close(false);
    return path;
}

} // namespace vendaro::test
