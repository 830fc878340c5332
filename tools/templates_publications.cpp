#include "templates_publications.h"

namespace vendaro::templates {

using namespace office;

bool WritePriceList(XlWorkbook wb)
{
    bool ok = true;
    for (int s = 1; s <= 6; ++s) {
        const QString name = QStringLiteral("Печать ") + QString::number(s);
        XlWorksheet ws = s == 1 ? wb.Worksheets(1) : wb.AddSheet(name);
        ok &= Ok(ws.SetName(name));
        // Per block: the name, the two prices; a narrow gap before the next block.
        for (int b = 0; b < 4; ++b) {
            const QChar first = QChar(char16_t(u'A' + 4 * b));
            ok &= Ok(ws.Columns(QString(first)).SetColumnWidth(17));
            ok &= Ok(ws.Columns(QString(QChar(first.unicode() + 1))).SetColumnWidth(5.5));
            ok &= Ok(ws.Columns(QString(QChar(first.unicode() + 2))).SetColumnWidth(5.5));
            if (b < 3)
                ok &= Ok(ws.Columns(QString(QChar(first.unicode() + 3))).SetColumnWidth(0.8));
        }
        ok &= Ok(ws.Rows(1, 88).SetRowHeight(10));
    }
    return ok;
}

} // namespace vendaro::templates
