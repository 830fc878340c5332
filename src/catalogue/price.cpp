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

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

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

namespace {

// A percentage as the factor the prices are multiplied by: divided by 100, plus 1.
double factorOf(int percent) { return double(percent) / 100.0 + 1.0; }

// The same factors for every line of a load: worked out once.
struct PriceFactors {
    double markup, tax;
    PriceFactors(int markupPercent, int taxPercent)
        : markup(factorOf(markupPercent)), tax(factorOf(taxPercent)) {}
};

PricePair priceOf(double base, const PriceFactors& f)
{
    PricePair p;
    p.price = Int(base * f.markup) + (base > 70 ? 4.0 : 1.0);
    p.priceNp = Int(p.price * f.tax);
    return p;
}

} // namespace

PricePair PriceOf(double base, int markup, int tax) { return priceOf(base, {markup, tax}); }

namespace {

// A whole number's plain decimal digits, with the money suffix when asked, written back to
// front ending at `end`; returns where they start.
template <typename Char>
Char* wholeDigits(Char* end, long long v, bool money)
{
    Char* p = end;
    if (money)
        for (const char ch : {'.', 'p', ' '})
            *--p = Char(ch);
    const bool negative = v < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v)
                                    : static_cast<unsigned long long>(v);
    do {
        *--p = Char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        *--p = Char('-');
    return p;
}

// The same written into `out` in place.
void setWholeDigits(QString& out, long long v, bool money)
{
    char16_t buf[32];
    char16_t* const end = buf + 32;
    char16_t* const p = wholeDigits(end, v, money);
    out.resize(end - p);  // keeps the storage of an earlier line's text
    std::copy(p, end, reinterpret_cast<char16_t*>(out.data()));
}

// A money or number text of the load, as UTF-8 for the grid's bulk fill.
class Utf8Number {
public:
    QUtf8StringView whole(long long v, bool money)
    {
        char* const p = wholeDigits(buf_ + sizeof buf_, v, money);
        return QUtf8StringView(p, buf_ + sizeof buf_ - p);
    }
    QUtf8StringView money(double whole)
    {
        if (std::fabs(whole) < 1e15)
            return this->whole(static_cast<long long>(whole), true);
        big_ = WholeMoneyText(whole).toUtf8();
        return QUtf8StringView(big_.constData(), big_.size());
    }

private:
    char buf_[32];
    QByteArray big_;
};

// The two prices of a base (its leading number) as money text; both empty for a base that
// reads as 0 or as no finite number.
template <typename Base>
std::optional<PricePair> PricesOf(const Base& base, const PriceFactors& factors)
{
    const double b = LeadingNumber(base);
    if (b != 0 && std::isfinite(b)) {
        const PricePair p = priceOf(b, factors);
        // A base so large that the markup overflows is no price either.
        if (std::isfinite(p.price) && std::isfinite(p.priceNp))
            return p;
    }
    return std::nullopt;
}

PriceKind kindOf(QUtf8StringView mark)
{
    // Byte by byte: the marks are ASCII, and this runs once a line.
    const char* m = mark.data();
    if (mark.size() == 1 && m[0] == 'm')
        return PriceKind::Category;
    if (mark.size() == 2 && m[0] == 'm' && m[1] == '1')
        return PriceKind::Brand;
    if (mark.size() == 1 && m[0] == 'V')
        return PriceKind::InStock;
    return PriceKind::Absent;
}

// The colours and weight of a line of the kind.
void setLook(PriceLine& line, PriceKind kind, const PriceOptions& options)
{
    const bool heading = kind == PriceKind::Category || kind == PriceKind::Brand;
    line.kind = kind;
    line.nameBold = heading;
    line.nameBack = kind == PriceKind::Category ? price::kCategoryBack
                    : kind == PriceKind::Brand  ? price::kBrandBack
                                                : 0;
    line.nameFore = heading ? price::kHeadingFore : 0;
    line.textFore = kind == PriceKind::Absent && options.visNoneColor ? price::kAbsentFore : 0;
}

} // namespace

void SetWholeMoneyText(QString& out, double whole)
{
    if (std::fabs(whole) < 1e15)
        setWholeDigits(out, static_cast<long long>(whole), true);
    else
        out = QString::number(whole, 'f', 0) + kMoneySuffix;
}

QString WholeMoneyText(double whole)
{
    QString s;
    SetWholeMoneyText(s, whole);
    return s;
}

void SetPriceTexts(const QString& base, int markup, int tax, QString& price, QString& priceNp)
{
    if (const auto p = PricesOf(base, PriceFactors(markup, tax))) {
        SetWholeMoneyText(price, p->price);
        SetWholeMoneyText(priceNp, p->priceNp);
        return;
    }
    price.resize(0);
    priceNp.resize(0);
}

PriceRecord PriceRecordOf(const QStringList& cells, int markup, int tax)
{
    PriceRecord r;
    r.name = cells.value(0);
    r.mark = cells.value(1);
    r.base = cells.value(2);
    r.warranty = cells.value(3);
    SetPriceTexts(r.base, markup, tax, r.price, r.priceNp);
    return r;
}

bool PriceLineOf(const QStringList& cells, int32_t number, const PriceOptions& options,
                 PriceLine& line)
{
    const PriceKind kind = PriceKindOf(cells.value(1));
    if (kind == PriceKind::Absent && !options.visNone)
        return false;
    setLook(line, kind, options);
    QStringList& t = line.texts;
    t.resize(price::ColPriceNp + 1);
    setWholeDigits(t[price::ColPos], number, false);
    t[price::ColName] = cells.value(0);
    if (line.nameBold) {
        // Headings show their name only, whatever else their row holds.
        for (int c = price::ColMark; c <= price::ColPriceNp; ++c)
            t[c].resize(0);
    } else {
        t[price::ColMark] = cells.value(1);
        t[price::ColWarranty] = cells.value(3);
        SetPriceTexts(cells.value(2), options.markup, options.tax, t[price::ColPrice],
                      t[price::ColPriceNp]);
    }
    return true;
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
    // The settings tab is locked while the load runs: read once, they hold for every row.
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

    // The operation's engine object is replaced; the rows go from the file straight into
    // the grid, read once, and nothing keeps them besides.
    NewVdbEngine();
    VdbReader file;
    file.open(AppPath() + paths::kPriceFile, 4);
    PriceState& st = PriceData();
    st.PriceMaxRow = file.rowCount();
    const int32_t maxRow = st.PriceMaxRow;

    // Rows 1 to maxRow; the last read lies one past the end and gives an empty record, an
    // absent line. The grid gets room for every line at once and is cut to the shown ones.
    if (grid)
        grid->setRows(std::max<int32_t>(maxRow, 0) + 2);
    if (maxRow > 0)
        file.next();  // row 0, the file's heading row

    QStringList categories;
    ProgressBarRec& bar = Progress();
    const PriceOptions options{markup, tax, visNone, visNoneColor};
    PriceLine line;  // the looks of one line
    std::array<int32_t, 4> kindLooks{};  // by kind, the first line that has its looks (0: none yet)
    Utf8Number number, price, priceNp;
    const PriceFactors factors(markup, tax);
    int lastPercent = 0;
    // Rows before this one cannot reach the next whole percent: its division is left out.
    int32_t nextCheck = 1;
    int32_t n = 0;
    for (int32_t i = 1; i <= maxRow; ++i) {
        QUtf8StringView record[4];
        if (i < maxRow && file.next())
            file.cells(record, 4);
        const QUtf8StringView name = record[0];
        const QUtf8StringView mark = record[1];
        const PriceKind kind = kindOf(mark);
        if (kind != PriceKind::Absent || visNone) {
            ++n;
            setLook(line, kind, options);
            if (grid) {
                QUtf8StringView cells[price::ColPriceNp + 1] = {number.whole(n, false), name};
                // Headings show their name only, whatever else their row holds.
                if (!line.nameBold) {
                    cells[price::ColMark] = mark;
                    cells[price::ColWarranty] = record[3];
                    if (const auto p = PricesOf(record[2], factors)) {
                        cells[price::ColPrice] = price.money(p->price);
                        cells[price::ColPriceNp] = priceNp.money(p->priceNp);
                    }
                }
                grid->setRowTexts(n, cells, price::ColPriceNp + 1);
                // Lines of one kind look alike: the first one gets the looks, the rest share them.
                int32_t& like = kindLooks[size_t(kind)];
                if (like) {
                    grid->setRowLooks(n, like);
                } else {
                    like = n;
                    grid->setCellBackColor(n, price::ColPos, price::kPosBack);
                    if (line.nameBold)
                        grid->setCellFontBold(n, price::ColName, true);
                    if (line.nameBack)
                        grid->setCellBackColor(n, price::ColName, line.nameBack);
                    if (line.nameFore)
                        grid->setCellForeColor(n, price::ColName, line.nameFore);
                    if (line.textFore)
                        for (int c = price::ColName; c <= price::ColPriceNp; ++c)
                            grid->setCellForeColor(n, c, line.textFore);
                }
            }
            if (kind == PriceKind::Category)
                categories << QString::fromUtf8(name.data(), name.size());
        }
        if (i < nextCheck)
            continue;
        const int percent = int(Int(double(i) / double(maxRow) * 100.0));
        // The next whole percent lies at (percent + 1) * maxRow / 100 or later; one row earlier
        // is checked as well, far more than the division's rounding can move it.
        nextCheck = int32_t(std::max<int64_t>(i + 1, int64_t(percent + 1) * maxRow / 100 - 1));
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
    file.close();
    // The lines and the one spare row below them.
    if (grid && grid->Rows() != n + 2)
        grid->setRows(n + 2);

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
    Call(App().hooks.PriceLoaded);
    Call(App().hooks.ViewZakaz);
}

} // namespace vendaro
