#include "office_fixture.h"

#include <QFile>

namespace vendaro::test {

QString WriteMacroWorkbook(const QString& path, const QString& basicSource)
{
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

QString WriteSheets(const QString& path, int sheets, int rows)
{
    office::ExcelApp app;
    auto wb = app.Workbooks().Add();
    for (int k = 1; k <= sheets; ++k) {
        auto ws = k == 1 ? wb.Worksheets(1) : wb.AddSheet(QStringLiteral("Лист%1").arg(k));
        if (k == 1)
            ws.SetName(QStringLiteral("Лист1"));
        office::Table t;
        t.push_back({QStringLiteral("Лист %1").arg(k)});
        for (int r = 0; r < rows; ++r)
            t.push_back({QStringLiteral("Строка %1 листа %2").arg(r + 1).arg(k), r + 1});
        ws.Cells(1, 1).SetValues(t);
    }
    wb.Worksheets(1).Activate();
    wb.SaveAs(path);
    wb.Close(false);
    return path;
}

} // namespace vendaro::test
