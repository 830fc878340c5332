// The orders on a large shop: a 30,000-line price list and a 10,000-row warehouse in the
// grids of the real main window, 200 lines marked, 10,000 saved orders in klient.vdb.
// Goals: ViewZakaz (its GetZakazNumber included) under 40 ms; a mark toggle under 5 ms;
// LoadKlientList under 150 ms; SaveKlientZakaz of a 20-line order under 200 ms; one
// completion step of Combo3 under 5 ms; goods income of 500 marked rows into the warehouse
// under 1 s with its warehouse reload (the sales-book posting left out).
// Run: QT_QPA_PLATFORM=offscreen ./bench_orders
#include "catalogue/income.h"
#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "orders/internal.h"
#include "orders/orders.h"
#include "platform/flexgrid.h"
#include "platform/vdb.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "bench_home.h"
#include "timing.h"

#include <QApplication>
#include <QComboBox>

#include <cstdio>
#include <functional>
#include <vector>

using namespace vendaro;

namespace {

// The three sizes drive both the fixtures and the worked positions below. Price rows run 1 to
// 30,000 and warehouse goods use the same name pattern by row number, so the two lists overlap
// only for numbers below 10,000.
constexpr int kPriceLines = 30000;
constexpr int kSkladRows = 10000;
constexpr int kSavedOrders = 10000;

// Fills every row in place, so a later call with another count replaces the earlier marks. The
// count must lie between 1 and 30,000, because the mark step is the quotient of the two: 0 would
// divide by zero, and a larger count would make the step itself 0.
void FillPrice(FlexGrid& g, int marked)
{
    g.setRedraw(false);
    g.setRows(kPriceLines + 2);
    for (int r = 1; r <= kPriceLines; ++r) {
        if (r % 40 == 1) {
            g.setRowTexts(r, {"", QStringLiteral("Категория %1").arg(r / 40)});
            g.setCellBackColor(r, price::ColName, price::kCategoryBack);
            continue;
        }
        // With 200 marks the step is 150, so rows 150, 300 up to 30,000 are marked. The steps used
        // here (150, 1500, 60) are even, so a marked row never has remainder 1 by 40 and no mark
        // is lost to a category heading.
        const bool mark = r % (kPriceLines / marked) == 0;
        g.setRowTexts(r, {QString::number(r), QStringLiteral("Товар прайс-листа номер %1").arg(r), "", "",
                          QStringLiteral("%1 p.").arg(100 + r % 5000),
                          QStringLiteral("%1 p.").arg(105 + r % 5000),
                          mark ? zakaz::kMark : QString(), mark ? QStringLiteral("2") : QString()});
    }
    g.setRedraw(true);
    // The count leaves out the grid's row 0 and its last row, which is why the grid has two rows
    // more.
    PriceData().PriceRows = kPriceLines;
}

// Prices follow the same formula as the price list but are written as bare numbers. Of the 500
// names marked for the income run, the 166 multiples of 60 below 10,000 also occur here as goods;
// the other 334 do not.
void WriteSklad(const QString& path)
{
    VdbEngine e;
    bench::StartSkladFile(e, path, QStringLiteral("29.12.2026"));
    for (int r = 2; r < kSkladRows; ++r) {
        e.AddRow(r - 1);
        if (r % 50 == 2)
            e.setRow(r, {QStringLiteral("Категория %1").arg(r / 40)});
        else
            e.setRow(r, {QStringLiteral("Товар прайс-листа номер %1").arg(r), QString::number(100 + r % 5000),
                         QString::number(105 + r % 5000), "", "", "", "", "", "", QString::number(r % 3)});
    }
    e.CloseVDB();
}

// Each saved order takes two adjacent rows, the client's and then the order's. The order holds a
// title, column names, five goods, a blank line and a total that agrees with them: 5 × 100 = 500
// and 5 × 105 = 525.
void WriteKlient(const QString& path)
{
    VdbEngine e;
    e.OpenVDB(path);
    e.AddRow(-1);
    e.setRow(0, {QStringLiteral("Сохранённые заказы")});
    for (int i = 0; i < kSavedOrders; ++i) {
        const QString title = QStringLiteral("Заказ №%1").arg(i + 1);
        // 7919 shares no factor with 10,000, so each client number from 0 to 9999 comes up exactly
        // once, in scattered order: 0, 7919, 5838 and so on.
        const QString key = KlientKeyOf(QStringLiteral("Клиент %1").arg((i * 7919) % kSavedOrders), title,
                                        QStringLiteral("01.12.2026"));
        std::vector<std::array<QString, 4>> rows{{title, "", "", ""},
                                                 {"Наименование", "Шт.", "Цена", "Цена с НП"}};
        for (int l = 0; l < 5; ++l)
            rows.push_back({QStringLiteral("Товар %1").arg(l), "1", "100 p.", "105 p."});
        rows.push_back({"", "", "", ""});
        rows.push_back({"Итого", "", "500 p.", "525 p."});
        const int32_t at = e.maxRow();
        e.AddRow(at);
        e.AddRow(at + 1);
        e.setRow(at, ClientRowOf(key, {QStringLiteral("Клиент"), "", "", "", "", "", "", "", "", "01.12.2026", "12:00:00"}));
        e.setRow(at + 1, OrderRowOf(rows));
    }
    e.CloseVDB();
}

// Calls f again for each run with no reset between, so whatever one run changes is there for the
// next.
double Median(int runs, const std::function<void()>& f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = bench::Clock::now();
        f();
        t.push_back(bench::MsSince(t0));
    }
    return bench::Median(t);
}

// A missed goal only prints OVER; the exit status stays 0 either way.
void Report(const char* what, double ms, double goal)
{
    std::printf("%-44s %9.2f ms   (goal %.0f ms) %s\n", what, ms, goal, ms <= goal ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv)
{
    bench::TempHome home;
    QApplication app(argc, argv);
    Program program;
    Main main;
    program.main = &main;
    BuildPriceTab(main);
    BuildSkladTab(main);
    BuildZakazTab(main);
    BuildKlientTab(main);

    const QString skladPath = home.filePath(paths::kSkladFile);
    const QString klientPath = home.filePath(paths::kKlientFile);
    WriteSklad(skladPath);
    WriteKlient(klientPath);
    LoadSklad();
    FillPrice(*main.Flex1, 200);

    Report("ViewZakaz, 200 lines", Median(9, [] { ViewZakaz(); }), 40);
    Report("GetZakazNumber alone", Median(9, [] { GetZakazNumber(); }), 40);

    FlexGrid& g = *main.Flex1;
    g.setRow(kPriceLines / 2 + 1);
    g.setCol(price::ColZakaz);
    Report("mark toggle", Median(21, [] { ToggleZakazPrice(); }), 5);

    Report("LoadKlientList, 10,000 orders", Median(5, [] { LoadKlientList(); }), 150);

    Orders().NewKlient = {QStringLiteral("Иванов"), "", "", "", "", "", "", "", "", "01.12.2026", "12:00:00"};
    // Twenty marks, at every 1,500th row, replace the earlier 200. ViewZakaz must follow, so that
    // the order grid holds the smaller order before it is saved.
    FillPrice(g, 20);
    ViewZakaz();
    std::printf("  order of %d grid rows\n", main.FlexZakaz->Rows());
    Report("SaveKlientZakaz, 20 lines", Median(5, [] { SaveKlientZakaz(); }), 200);

    LoadKlientList();
    // This text begins 111 of the generated client names: 99 itself, 990 to 999 and 9900 to 9999.
    main.Combo3->setEditText(QStringLiteral("Клиент 99"));
    Report("one completion step", Median(21, [] { FindKlient(QStringLiteral("Клиент 99")); }), 5);

    // Goods income without its posting: the booking pass over one open file, its write, and
    // the warehouse reload.
    FillPrice(g, 500);
    std::vector<IncomeRow> marked;
    QString category;
    for (int r = 1; r <= kPriceLines; ++r) {
        // The heading test comes before the mark test so that each marked row takes the nearest
        // heading above it. Row 1 is a heading, so the category is set before any goods; row 60
        // gets the one from row 41.
        if (g.cellBackColor(r, price::ColName) == price::kCategoryBack)
            category = g.TextMatrix(r, price::ColName);
        if (g.TextMatrix(r, price::ColZakaz) == zakaz::kMark)
            marked.push_back({category, g.TextMatrix(r, price::ColName), 2,
                              IncomePrice(g.TextMatrix(r, price::ColPrice)),
                              IncomePrice(g.TextMatrix(r, price::ColPriceNp)), r});
    }
    // The clock starts after the marked rows are collected, so reading the grid is not counted.
    const auto t0 = bench::Clock::now();
    {
        // The inner scope ends the engine's life before the reload is timed, and CloseVDB falls
        // inside the booking time.
        VdbEngine e;
        e.OpenVDB(skladPath);
        // Read once before the loop; the same end and counts variables then go to every booking
        // call.
        int32_t end = e.maxRow();
        IncomeCounts counts;
        for (const IncomeRow& r : marked)
            BookIncomeRow(e, end, r, counts);
        e.CloseVDB();
    }
    const double booking = bench::MsSince(t0);
    const auto t1 = bench::Clock::now();
    ReloadSklad();
    const double reload = bench::MsSince(t1);
    std::printf("  %zu marked rows: booking %.1f ms, reload %.1f ms\n", marked.size(), booking, reload);
    Report("goods income, 500 rows", booking + reload, 1000);
    return 0;
}
