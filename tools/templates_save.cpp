#include "templates_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vendaro::templates {

using office::Ok;

namespace {

bool ForPaper(office::XlWorksheet sheet)
{
    office::XlPageSetup page = sheet.PageSetup();
    // A sheet laid out across the page stays so on A4.
    const bool landscape = page.Orientation() == office::xlLandscape;
    bool ok = Ok(page.SetHeaderOn(false));
    ok &= Ok(page.SetFooterOn(false));
    ok &= Ok(page.SetPaperSize(office::xlPaperA4));
    if (landscape)
        ok &= Ok(page.SetOrientation(office::xlLandscape));
    // One page across, unless the sheet was laid out over more.
    if (page.FitToPagesWide() <= 1)
        ok &= Ok(page.SetFitToPagesWide(1));
    return ok;
}

} // namespace

bool SaveTemplate(office::XlWorkbook wb, const QString& path)
{
    bool ok = true;
    const int sheets = wb.SheetCount();
    for (int k = 1; k <= sheets; ++k)
        ok &= ForPaper(wb.Worksheets(k));
    ok &= Ok(wb.Worksheets(1).Activate());
    // No dates in the file: the same source gives the same bytes, so an upgrade never takes an
    // unchanged template for a changed one.
    ok &= Ok(wb.ClearDocumentDates());
    const QFileInfo target(path);
    const QString part = target.dir().filePath(QStringLiteral(".part.") + target.fileName());
    ok &= QDir().mkpath(target.path());
    ok &= Ok(wb.SaveAs(part));
    if (ok) {
        QFile::remove(path);
        ok = QFile::rename(part, path);
    }
    QFile::remove(part);
    return ok;
}

} // namespace vendaro::templates
