#include "catalogue/price.h"

#include "catalogue/register.h"
#include "platform/flexgrid.h"
#include "platform/vdb.h"
#include "platform/yield.h"
#include "shell/cell_editor.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "shell/settings.h"

#include <QComboBox>

#include <cmath>

namespace vendaro {

namespace {

struct Heading {
    const char* text;
    int width;  // twips
    int alignment;
};
constexpr Heading kHeadings[price::ColCount] = {
    {"Поз", 600, flex::CenterCenter},
    {"Наименование", 5850, flex::LeftCenter},
    {"Скл", 450, flex::CenterCenter},
    {"Гарант.", 825, flex::CenterCenter},
    {"Цена", 975, flex::CenterCenter},
    {"Цена с НП", 975, flex::CenterCenter},
    {"Заказ", 1050, flex::CenterCenter},
    {"Кол", 450, flex::CenterCenter},
};

} // namespace

PriceKind PriceKindOf(const QString& mark)
{
    if (mark == QLatin1String("m"))
        return PriceKind::Category;
    if (mark == QLatin1String("m1"))
        return PriceKind::Brand;
    if (mark == QLatin1String("V"))
        return PriceKind::InStock;
    return PriceKind::Absent;
}

PricePair PriceOf(double base, int markup, int tax)
{
    PricePair p;
    p.price = Int(base * (double(markup) / 100.0 + 1.0)) + (base > 70 ? 4.0 : 1.0);
    p.priceNp = Int(p.price * (double(tax) / 100.0 + 1.0));
    return p;
}

QString WholeMoneyText(double whole)
{
    // The usual prices are written straight into one buffer; a price list has thousands.
    if (std::fabs(whole) < 1e15) {
        char16_t buf[24];
        char16_t* end = buf + 24;
        char16_t* p = end;
        for (const char16_t ch : {u'.', u'p', u' '})
            *--p = ch;
        auto v = static_cast<long long>(whole);
        const bool negative = v < 0;
        unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            *--p = char16_t(u'0' + u % 10);
            u /= 10;
        } while (u);
        if (negative)
            *--p = u'-';
        return QString(reinterpret_cast<const QChar*>(p), end - p);
    }
    return QString::number(whole, 'f', 0) + kMoneySuffix;
}

PriceRecord PriceRecordOf(const QStringList& cells, int markup, int tax)
{
    PriceRecord r;
    r.name = cells.value(0);
    r.mark = cells.value(1);
    r.base = cells.value(2);
    r.warranty = cells.value(3);
    const double base = LeadingNumber(r.base);
    if (base != 0 && std::isfinite(base)) {
        const PricePair p = PriceOf(base, markup, tax);
        // A base so large that the markup overflows is no price either.
        if (std::isfinite(p.price) && std::isfinite(p.priceNp)) {
            r.price = WholeMoneyText(p.price);
            r.priceNp = WholeMoneyText(p.priceNp);
        }
    }
    return r;
}

std::optional<PriceLine> PriceLineOf(const PriceRecord& record, int32_t number, bool visNone,
                                     bool visNoneColor)
{
    PriceLine line;
    line.kind = PriceKindOf(record.mark);
    if (line.kind == PriceKind::Absent && !visNone)
        return std::nullopt;
    const QString pos = QString::number(number);
    switch (line.kind) {
    case PriceKind::Category:
    case PriceKind::Brand:
        line.texts = {pos, record.name};
        line.nameBold = true;
        line.nameBack = line.kind == PriceKind::Category ? price::kCategoryBack : price::kBrandBack;
        line.nameFore = price::kHeadingFore;
        break;
    case PriceKind::InStock:
    case PriceKind::Absent:
        line.texts = {pos, record.name, record.mark, record.warranty, record.price, record.priceNp};
        if (line.kind == PriceKind::Absent && visNoneColor)
            line.textFore = price::kAbsentFore;
        break;
    }
    return line;
}

PriceState& PriceData() { return App().state<PriceState>(); }

void SetGridCell(FlexGrid& grid, const QString& text, int32_t row, int32_t col, bool bold,
                 int32_t back, int32_t fore)
{
    // A cell outside the grid is skipped whole rather than written into the current cell.
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols())
        return;
    grid.setRow(row);
    grid.setCol(col);
    grid.setText(text);
    if (bold)
        grid.setCellFontBold(true);
    if (back != 0)
        grid.setCellBackColor(back);
    if (fore != 0)
        grid.setCellForeColor(fore);
}

void SetPriceCell(const QString& text, int32_t row, int32_t col, bool bold, int32_t back,
                  int32_t fore)
{
    if (App().main && App().main->Flex1)
        SetGridCell(*App().main->Flex1, text, row, col, bold, back, fore);
}

void SetUpPriceGrid(FlexGrid& grid)
{
    grid.setCols(price::ColCount);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setFontName(QStringLiteral("Arial"));
    grid.setFontSize(9);
    for (int c = 0; c < price::ColCount; ++c) {
        grid.setColAlignment(c, kHeadings[c].alignment);
        grid.setColWidth(c, kHeadings[c].width);
    }
    for (int c = 0; c < price::ColCount; ++c)
        SetGridCell(grid, QString::fromUtf8(kHeadings[c].text), 0, c, true, 0, 0);
}

int32_t LoadPriceInto(FlexGrid* grid, const std::vector<QComboBox*>& categoryLists)
{
    // The mailbox, the timers and the window's close wait while the grid is half filled.
    LongOperation operation;
    const SettingsState& s = Settings();
    const int markup = s.NacenkaPercent;
    const int tax = s.NpPercent;
    const bool visNone = s.VisNone == 1;
    const bool visNoneColor = s.VisNoneColor == 1;

    if (grid) {
        // A quantity being typed belongs to the grid that goes now.
        CloseCellEditOf(*grid);
        grid->setRedraw(false);
    }
    for (QComboBox* list : categoryLists)
        if (list)
            list->clear();
    if (grid) {
        grid->Clear();
        grid->setRows(2);
    }
    YieldOnce();
    if (grid)
        SetUpPriceGrid(*grid);

    VdbEngine& engine = NewVdbEngine();
    engine.OpenVDB(AppPath() + paths::kPriceFile);
    PriceState& st = PriceData();
    st.PriceMaxRow = engine.maxRow();
    const int32_t maxRow = st.PriceMaxRow;

    // Rows 1 to maxRow; the last read lies one past the end and gives an empty record, an
    // absent line. The grid gets its whole length at once.
    int32_t shown = 0;
    if (visNone) {
        shown = std::max<int32_t>(maxRow, 0);
    } else {
        for (int32_t i = 1; i < maxRow; ++i)
            if (PriceKindOf(engine.rowCells(i).value(1)) != PriceKind::Absent)
                ++shown;
    }
    if (grid)
        grid->setRows(shown + 2);

    QStringList categories;
    ProgressBarRec& bar = Progress();
    int lastPercent = 0;
    int32_t n = 0;
    for (int32_t i = 1; i <= maxRow; ++i) {
        const PriceRecord record = PriceRecordOf(engine.rowCells(i), markup, tax);
        if (const auto line = PriceLineOf(record, n + 1, visNone, visNoneColor)) {
            ++n;
            if (grid) {
                grid->setRowTexts(n, line->texts);
                grid->setCellBackColor(n, price::ColPos, price::kPosBack);
                if (line->nameBold)
                    grid->setCellFontBold(n, price::ColName, true);
                if (line->nameBack)
                    grid->setCellBackColor(n, price::ColName, line->nameBack);
                if (line->nameFore)
                    grid->setCellForeColor(n, price::ColName, line->nameFore);
                if (line->textFore)
                    for (int c = price::ColName; c <= price::ColPriceNp; ++c)
                        grid->setCellForeColor(n, c, line->textFore);
            }
            if (line->kind == PriceKind::Category)
                categories << record.name;
        }
        const int percent = int(Int(double(i) / double(maxRow) * 100.0));
        if (percent != lastPercent) {
            lastPercent = percent;
            bar.Percent = int16_t(percent);
            if (grid)
                grid->Refresh();
            // Drawing the bar yields once; the message loop gets that one turn per percent.
            DrawProgress(bar);
            if (!bar.Target || !bar.Buffer)
                YieldOnce();  // no bar to draw: the turn all the same
        }
    }
    engine.CloseVDB();

    // Nothing is chosen in the lists until the operator chooses.
    for (QComboBox* list : categoryLists) {
        if (!list)
            continue;
        list->addItems(categories);
        list->setCurrentIndex(-1);
    }
    if (grid)
        grid->setRedraw(true);
    bar.Percent = 0;
    DrawProgress(bar);
    YieldOnce();
    return n;
}

void LoadPrice()
{
    Main* main = App().main;
    const int32_t n = main ? LoadPriceInto(main->Flex1, {main->Combo1, main->Combo5, main->Combo9})
                           : LoadPriceInto(nullptr, {});
    PriceData().PriceRows = n;
    Call(App().hooks.ViewZakaz);
}

} // namespace vendaro
