#include "orders/orders.h"

#include "documents/action_menus.h"
#include "platform/flexgrid.h"
#include "platform/office/excel.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QFile>
#include <QPushButton>

#include <map>

namespace vendaro {

using namespace office;

namespace {

// Sheet row of grid row k, sheet column of grid column c (both from 1).
constexpr int kFirstSheetRow = 4;

QString ColumnLetter(int c) { return QString(QChar('A' + c)); }

// Fills one colour over the runs of equal colours down each column: a handful of calls for
// the whole order instead of one per cell.
void FillColours(XlWorksheet& ws, const ZakazSheet& s)
{
    const int n = int(s.back.size());
    for (int c = 0; c < zakaz::ColCount; ++c) {
        int start = 0;
        for (int k = 1; k <= n; ++k) {
            if (k < n && s.back[size_t(k)][size_t(c)] == s.back[size_t(start)][size_t(c)])
                continue;
            const QString col = ColumnLetter(c);
            ws.Range(QStringLiteral("%1%2:%1%3")
                         .arg(col)
                         .arg(start + kFirstSheetRow)
                         .arg(k - 1 + kFirstSheetRow))
                .Interior()
                .SetColor(s.back[size_t(start)][size_t(c)]);
            start = k;
        }
    }
}

} // namespace

ZakazSheet ZakazSheetOf(const FlexGrid& g, const QString& date)
{
    ZakazSheet s;
    s.date = date;
    for (int k = 0; k < g.Rows(); ++k) {
        QVector<QVariant> texts;
        std::array<int32_t, zakaz::ColCount> back{};
        for (int c = 0; c < zakaz::ColCount; ++c) {
            texts << g.TextMatrix(k, c);
            back[size_t(c)] = g.cellBackColor(k, c);
        }
        s.texts << texts;
        s.back.push_back(back);
    }
    return s;
}

bool FillZakazWorkbook(const QString& path, const QString& logo, const ZakazSheet& s)
{
    ExcelApp app;
    app.SetVisible(false);
    Status opened;
    XlWorkbook wb = app.Workbooks().Open(path, &opened);
    XlWorksheet ws = wb.Worksheets(1);
    ws.Activate();
    bool ok = Ok(opened);

    // Every step goes on after a failed one, as the order's print always has.
    ws.Shapes().AddPicture(logo, true, true, 2, 2, 375, 60);
    XlRange date = ws.Range(QStringLiteral("C1"));
    date.Font().SetSize(11);
    date.Font().SetBold(true);
    date.SetValue(ZakazDateText(s.date));

    XlRange columns = ws.Columns(QStringLiteral("A:E"));
    columns.SetNumberFormat(QStringLiteral("@"));
    const double widths[zakaz::ColCount] = {4, 55, 4, 10, 10};
    const int align[zakaz::ColCount] = {xlCenterAcrossSelection, xlGeneral, xlCenterAcrossSelection,
                                        xlCenterAcrossSelection, xlCenterAcrossSelection};
    for (int c = 0; c < zakaz::ColCount; ++c) {
        ws.Columns(ColumnLetter(c)).SetColumnWidth(widths[c]);
        ws.Columns(ColumnLetter(c)).SetHorizontalAlignment(align[c]);
    }

    const int n = int(s.texts.size());
    if (n > 0) {
        const int last = n - 1 + kFirstSheetRow;
        ws.Rows(kFirstSheetRow, last).Font().SetSize(9);
        // One bulk write of every text.
        ok &= Ok(ws.Cells(kFirstSheetRow, 1).SetValues(s.texts));
        FillColours(ws, s);

        XlRange title = ws.Rows(kFirstSheetRow);
        title.Font().SetSize(12);
        title.Font().SetBold(true);
        title.SetRowHeight(35);
        if (n > 1) {
            XlRange heads = ws.Rows(kFirstSheetRow + 1);
            heads.Font().SetSize(9);
            heads.Font().SetBold(true);
            heads.SetHorizontalAlignment(xlCenterShort);
        }
        // Long names wrap in the template's column B; the office, unlike Excel, does not
        // grow a row for its wrapped text by itself.
        if (n > 1)
            ws.Rows(kFirstSheetRow + 1, last).AutoFit();
        ws.Cells(last, 2).SetHorizontalAlignment(xlRightShort);
        XlRange totals = ws.Rows(last);
        totals.Font().SetSize(9);
        totals.Font().SetBold(true);
        if (n > 1) {
            XlRange frame = ws.Range(QStringLiteral("A%1:E%2").arg(kFirstSheetRow + 1).arg(last));
            for (int edge = xlBorderLeft; edge <= xlBorderBottom; ++edge) {
                frame.Borders(edge).SetLineStyle(xlContinuous);
                frame.Borders(edge).SetWeight(xlThin);
                frame.Borders(edge).SetColor(0);
            }
        }
    }
    ok &= Ok(wb.Close(true));
    YieldOnce();
    app.Quit();
    YieldOnce();
    return ok;
}

void PrintZakaz()
{
    Main* m = App().main;
    if (!m || !m->FlexZakaz)
        return;
    const QString work = AppPath() + paths::kZakazCopy;
    const QString templ = AppPath() + paths::kZakazTemplate;
    // Without a template the copy has no effect, and the filling works on what is there.
    if (QFile::exists(templ)) {
        CopyToWorkingCopy(templ, work);
    }
    YieldOnce();
    FillZakazWorkbook(work, AppPath() + paths::kLogo, ZakazSheetOf(*m->FlexZakaz, ZakazDate()));
    // Filling moves the grid's current cell through every cell: it ends on the last one.
    FlexGrid& g = *m->FlexZakaz;
    if (g.Rows() > 0) {
        g.setRow(g.Rows() - 1);
        g.setCol(zakaz::ColSumNp);
    }
    YieldOnce();
    ShowActionMenu(kMenuZakaz, m->cmdZakazPrint);
}

} // namespace vendaro
