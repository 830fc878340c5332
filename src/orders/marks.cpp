#include "orders/orders.h"

#include "catalogue/price.h"
#include "catalogue/sklad.h"
#include "platform/flexgrid.h"
#include "platform/yield.h"
#include "publications/publications.h"
#include "shell/main_window.h"
#include "shell/program.h"

namespace vendaro {

namespace {

// The toggle of grid G's current cell; P is the row's price column.
void Toggle(FlexGrid* g, int priceCol)
{
    if (!g)
        return;
    g->setCellPictureAlignment(flex::LeftCenter);
    g->setCellAlignment(flex::CenterCenter);
    g->setCellFontBold(true);
    // Rows without a price carry no mark, and a mark there is not taken away either.
    if (g->TextMatrix(g->Row(), priceCol).isEmpty())
        return;
    if (g->CellPicture().isNull()) {
        g->setCellPicture(MarkPicture());
        g->setCellBackColor(zakaz::kMarkBack);
        g->setCellForeColor(zakaz::kMarkFore);
        g->setText(zakaz::kMark);
    } else {
        g->setCellPicture(QPixmap());
        g->setCellBackColor(zakaz::kWhite);
        g->setCellForeColor(RGB(0, 0, 0));
        g->setText(QString());
    }
}

// Clears the order cells of rows first .. last that hold a picture or any text, with their
// quantities; the current cell ends on the last row's order cell.
void ClearMarks(FlexGrid* g, int first, int last, int markCol, int kolCol)
{
    if (!g)
        return;
    for (int r = first; r <= last && r < g->Rows(); ++r) {
        if (g->cellPicture(r, markCol).isNull() && g->TextMatrix(r, markCol).isEmpty())
            continue;
        g->setCellPicture(r, markCol, QPixmap());
        g->setCellBackColor(r, markCol, zakaz::kWhite);
        g->setCellForeColor(r, markCol, RGB(0, 0, 0));
        g->setTextMatrix(r, markCol, QString());
        g->setTextMatrix(r, kolCol, QString());
    }
    g->setCol(markCol);
    if (last >= first && last < g->Rows())
        g->setRow(last);
}

} // namespace

OrdersState& Orders() { return App().state<OrdersState>(); }

void ToggleZakazPrice()
{
    if (App().main)
        Toggle(App().main->Flex1, price::ColPrice);
}

void ToggleZakazSklad()
{
    if (App().main)
        Toggle(App().main->FlexSklad, sklad::ColPrice);
}

void ResetZakaz()
{
    if (Main* m = App().main) {
        ClearMarks(m->Flex1, 1, PriceData().PriceRows, price::ColZakaz, price::ColKol);
        // The goods chosen for publication stay chosen: their cells show it again.
        if (m->Flex1)
            ShowSelectionMarks(*m->Flex1, 1, PriceData().PriceRows);
        ClearMarks(m->FlexSklad, sklad::kFirstDataRow, SkladData().SkladLastRow, sklad::ColZakaz,
                   sklad::ColKol);
    }
    YieldOnce();
    ViewZakaz();
}

void Main::FlexSklad_MouseDown(int button, int, float, float)
{
    if (button == flex::LeftButton && FlexSklad->Col() == sklad::ColZakaz)
        ToggleZakazSklad();
    FlexSklad->Refresh();
}

} // namespace vendaro
