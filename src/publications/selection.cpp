/*
 * Keeps which price rows are chosen for publication. A walk over the price grid turns a category
 * or brand into a row range, AutoSelect copies the texts of that range into plain lists,
 * ApplySelectionRule changes the flags, and the changed rows get their order cell redrawn. The
 * range and the flags live in one state shared by both tabs, so the latest choice on either tab
 * decides what the next rule works on. A range has to be chosen before a rule has any effect.
 */
#include "publications/publications.h"

#include "catalogue/price.h"
#include "orders/orders.h"
#include "platform/flexgrid.h"
#include "platform/textnum.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <random>

namespace vendaro {

namespace {

// Rounds towards minus infinity, where C++ division drops the fraction: -7 / 2 gives -3 with a
// remainder, the signs differ, and the result becomes -4. The divisor must not be 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

void SetRange(int32_t first, int32_t last)
{
    Selection().SelFirst = first;
    Selection().SelLast = last;
}

// The selected text of a list box, or the empty text.
QString ChosenText(const QComboBox* box)
{
    return box && box->currentIndex() >= 0 ? box->itemText(box->currentIndex()) : QString();
}

void FillBrands(QComboBox* box, const QStringList& brands)
{
    if (!box)
        return;
    box->clear();
    box->addItems(brands);
    // A combo box that was empty selects its first item when items are added. Without this line a
    // brand would look chosen while the range still covers the whole category.
    box->setCurrentIndex(-1);
}

} // namespace

SelectionState& Selection() { return App().state<SelectionState>(); }

// Row 0 is the header and counts as not selected, as do rows the flags do not reach yet.
bool IsSelected(int32_t row)
{
    const auto& marks = Selection().marks;
    return row >= 1 && size_t(row) < marks.size() && marks[size_t(row)] != 0;
}

// Modes 1 to 8 only set flags and leave earlier ones standing, so two rules applied in turn give
// the union of both. Clearing is the way to start afresh.
void ApplySelectionRule(std::vector<uint8_t>& marks, const SelectionRows& rows, int32_t priceRows,
                        int32_t first, int32_t last, int32_t category, int mode, uint32_t seed)
{
    if (priceRows < 0)
        priceRows = 0;
    // One more than the rows, since index 0 is the header: 10 rows need 11 flags. A longer list is
    // not cut.
    if (marks.size() < size_t(priceRows) + 1)
        marks.resize(size_t(priceRows) + 1, 0);
    if (mode == selection::kClearAll) {
        std::fill(marks.begin(), marks.end(), uint8_t(0));
        return;
    }
    // Until a range is chosen the rules and the range clearing have nothing to work on.
    if (first < 1 || last > priceRows || first > last)
        return;
    const auto& price = *rows.price;
    // A row past the end of the list reads as having no price. The empty text is static because a
    // reference to it is returned.
    auto priceOf = [&](int32_t i) -> const QString& {
        static const QString none;
        return size_t(i) < price.size() ? price[size_t(i)] : none;
    };
    if (mode == selection::kClearRange) {
        // The end of fill is exclusive, hence the + 1: a range of 3 to 5 clears rows 3, 4 and 5.
        std::fill(marks.begin() + first, marks.begin() + last + 1, uint8_t(0));
        return;
    }
    // Headings of the range (every row without a price) go with any rule.
    for (int32_t i = first; i <= last; ++i)
        if (priceOf(i).isEmpty())
            marks[size_t(i)] = 1;
    if (mode < 1 || mode > 8)
        return;
    // With a brand range the category heading lies outside first to last, so it is marked
    // separately. Category 0 means none is known.
    if (category >= 1 && category <= priceRows)
        marks[size_t(category)] = 1;

    int64_t average = 0;
    std::vector<double> values;  // each price read once
    if (mode == 5 || mode == 6) {
        // A one-row range has no rows to average over.
        if (last == first)
            return;
        values.resize(size_t(last - first) + 1);
        int64_t total = 0;
        for (int32_t i = first; i <= last; ++i)
            if (!priceOf(i).isEmpty()) {
                values[size_t(i - first)] = LeadingNumber(priceOf(i));
                total += int64_t(std::nearbyint(values[size_t(i - first)]));
            }
        // Each price is rounded to a whole number before summing, and the divisor is the number of
        // rows after the first. With a heading in row 10 and prices 100, 200 and 301 below it, 601
        // / 3 floors to 200. Mode 5 then takes 100 and 200, mode 6 takes 200 and 301: a price
        // equal to the average passes both.
        average = FloorDiv(total, int64_t(last) - first);
    }
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto draw = [&] { return int(2 * unit(random)); };
    int previous = 0;
    for (int32_t i = first; i <= last; ++i) {
        const QString& p = priceOf(i);
        bool on = false;
        switch (mode) {
        // Modes 1 to 3 count by grid row number, not by place in the range, and headings use up
        // numbers too. For rows 5 to 8, mode 1 takes 6 and 8, mode 2 takes 6, and mode 3 takes 5,
        // 7 and 8.
        case 1: on = i % 2 == 0; break;
        case 2: on = i % 3 == 0; break;
        case 3: on = i % 3 != 0; break;
        case 4: on = true; break;
        case 5: on = !p.isEmpty() && values[size_t(i - first)] <= double(average); break;
        case 6: on = !p.isEmpty() && values[size_t(i - first)] >= double(average); break;
        case 7: {
            const auto* stock = rows.stock;
            on = stock && size_t(i) < stock->size() && (*stock)[size_t(i)] == QLatin1String("V");
            break;
        }
        case 8: {
            // Each draw is 0 or 1. A row is taken when its first draw equals the second draw of
            // the row before, with 0 standing in before the first row. Headings draw as well, so
            // the same seed and range give the same picks.
            const int e = draw();
            on = e == previous;
            previous = draw();
            break;
        }
        default: break;
        }
        if (on && !p.isEmpty())
            marks[size_t(i)] = 1;
    }
}

// Brings the order cells in line with the flags. Ordered rows are passed over, and a cell is
// written only when it is empty or holds "=", so other text survives. The bounds are clamped to
// keep the header and rows outside the grid untouched.
void ShowSelectionMarks(FlexGrid& grid, int32_t first, int32_t last)
{
    first = std::max(first, int32_t(1));
    last = std::min(last, int32_t(grid.Rows() - 1));
    for (int32_t r = first; r <= last; ++r) {
        const QString text = grid.TextMatrix(r, price::ColZakaz);
        if (text == zakaz::kMark)
            continue;
        const QString want = IsSelected(r) ? selection::kMark : QString();
        if (text != want && (text.isEmpty() || text == selection::kMark))
            grid.setTextMatrix(r, price::ColZakaz, want);
    }
}

void AutoSelect(int mode)
{
    SelectionState& s = Selection();
    const int32_t rows = PriceData().PriceRows;
    Main* m = App().main;
    FlexGrid* grid = m ? m->Flex1 : nullptr;
    // These clamped bounds serve only the reading of the grid. With no range chosen they are 1 and
    // 0, so nothing is read; the rule gets the stored range and does its own check.
    const int32_t first = std::max(s.SelFirst, int32_t(1));
    const int32_t last = std::min(s.SelLast, rows);
    std::vector<QString> price(size_t(std::max(rows, int32_t(0))) + 1);
    std::vector<QString> stock;
    if (grid) {
        if (mode == 7)
            stock.resize(price.size());
        for (int32_t i = first; i <= last && i < grid->Rows(); ++i) {
            price[size_t(i)] = grid->TextMatrix(i, price::ColPrice);
            if (mode == 7)
                stock[size_t(i)] = grid->TextMatrix(i, price::ColMark);
        }
    }
    const std::vector<uint8_t> before = s.marks;
    // The time of day in milliseconds, so that repeated presses of the random rule give different
    // picks.
    const auto seed = uint32_t(QTime::currentTime().msecsSinceStartOfDay());
    ApplySelectionRule(s.marks, {&price, &stock}, rows, s.SelFirst, s.SelLast, s.SelCategory, mode,
                       seed);
    if (!grid)
        return;
    // Only the rows whose flag changed need their cell again.
    for (size_t r = 1; r < s.marks.size(); ++r) {
        // The rule may have lengthened the flags; rows beyond the old length count as not selected
        // before.
        const bool was = r < before.size() && before[r];
        if (was != bool(s.marks[r]))
            ShowSelectionMarks(*grid, int32_t(r), int32_t(r));
    }
}

// PriceRows must already hold the new count, because the flags are sized by it. The brand lists
// are emptied along with the range they were used to choose.
void ResetSelection()
{
    SelectionState& s = Selection();
    s.SelFirst = s.SelLast = s.SelCategory = 0;
    s.marks.assign(size_t(std::max(PriceData().PriceRows, int32_t(0))) + 1, 0);
    if (Main* m = App().main) {
        FillBrands(m->Combo6, {});
        FillBrands(m->Combo12, {});
    }
}

// The range runs from the category heading to the row above the next one. With the heading in row
// 3, brands in 4 and 7 and the next category in 10 of 20 rows, it is 3 to 9, two brands are
// returned and the grid row becomes 10. An unknown category gives the range 0 to 0, on which rules
// do nothing.
QStringList SelectCategoryRange(FlexGrid& grid, int32_t priceRows, const QString& category,
                                bool setCategory)
{
    QStringList brands;
    grid.setCol(price::ColName);
    priceRows = std::min(priceRows, int32_t(grid.Rows() - 1));
    bool found = false;
    int32_t first = 0, last = 0, stop = 0;
    for (int32_t i = 1; i <= priceRows; ++i) {
        if (found) {
            stop = i;
            const int32_t back = grid.cellBackColor(i, price::ColName);
            if (back == price::kBrandBack)
                brands << grid.TextMatrix(i, price::ColName);
            last = i == priceRows ? i : i - 1;
            if (back == price::kCategoryBack)
                break;
        }
        // Tested after the block above, so that the heading's own category colour does not end the
        // walk in the row where it starts.
        if (!found && grid.TextMatrix(i, price::ColName) == category) {
            grid.setTopRow(i);
            first = last = stop = i;
            found = true;
        }
    }
    SetRange(first, last);
    // Without setCategory the row set earlier from the print tab stays.
    if (setCategory)
        Selection().SelCategory = first;
    if (stop > 0)
        grid.setRow(stop);
    return brands;
}

// The brand is looked for only below the category heading, since its name may also occur higher
// up. With the brand in row 7 and the next brand heading in row 12, the range is 7 to 11.
void SelectMarkaRange(FlexGrid& grid, int32_t priceRows, const QString& category,
                      const QString& brand)
{
    grid.setCol(price::ColName);
    priceRows = std::min(priceRows, int32_t(grid.Rows() - 1));
    bool categoryFound = false, brandFound = false, ended = false;
    int32_t first = 0, last = 0, stop = 0;
    for (int32_t i = 1; i <= priceRows && !ended; ++i) {
        const QString name = grid.TextMatrix(i, price::ColName);
        if (categoryFound) {
            stop = i;
            // Comes before the name test, so the brand's own heading cannot close the range it
            // opens.
            if (brandFound && grid.cellBackColor(i, price::ColName) == price::kBrandBack) {
                last = i - 1;
                ended = true;
                break;
            }
            if (name == brand) {
                grid.setTopRow(i);
                first = i;
                brandFound = true;
            }
        }
        if (name == category)
            categoryFound = true;
    }
    // No further brand heading closed the range, so it reaches the last row.
    if (brandFound && !ended)
        last = priceRows;
    if (!brandFound)
        first = last = 0;
    SetRange(first, last);
    if (stop > 0)
        grid.setRow(stop);
}

void SelectPrintCategory()
{
    Main* m = App().main;
    if (!m || !m->Flex1)
        return;
    FillBrands(m->Combo6,
               SelectCategoryRange(*m->Flex1, PriceData().PriceRows, ChosenText(m->Combo5), true));
}

void SelectPrintMarka()
{
    Main* m = App().main;
    if (!m || !m->Flex1)
        return;
    SelectMarkaRange(*m->Flex1, PriceData().PriceRows, ChosenText(m->Combo5),
                     ChosenText(m->Combo6));
}

void SelectConstructorCategory()
{
    Main* m = App().main;
    if (!m || !m->Flex1)
        return;
    FillBrands(m->Combo12,
               SelectCategoryRange(*m->Flex1, PriceData().PriceRows, ChosenText(m->Combo9), false));
}

void SelectConstructorMarka()
{
    Main* m = App().main;
    if (!m || !m->Flex1)
        return;
    SelectMarkaRange(*m->Flex1, PriceData().PriceRows, ChosenText(m->Combo9),
                     ChosenText(m->Combo12));
}

// The button group makes the eight buttons exclude each other, apart from those of the other tab.
// Captions stand in the order of modes 1 to 8, so the one at index 3 is mode 4.
std::array<QRadioButton*, 8> AddSelectionRules(Main& m, int tab, int firstNumber, int width,
                                               const std::function<QPoint(int)>& place)
{
    static const char* const captions[8] = {"1 из 2",      "1 из 3",       "2 из 3",     "Все",
                                            "Низкие цены", "Высокие цены", "По наличию", "Случайно"};
    std::array<QRadioButton*, 8> options{};
    auto* group = new QButtonGroup(&m);
    for (int k = 0; k < 8; ++k) {
        const QByteArray name = "Option" + QByteArray::number(k + firstNumber);
        const QPoint at = place(k);
        options[size_t(k)] = m.addControl(Main::Tab(tab), new QRadioButton(QString::fromUtf8(captions[k])),
                                          name.constData(), at.x(), at.y(), width, 285);
        group->addButton(options[size_t(k)]);
    }
    options[0]->setChecked(true);
    return options;
}

} // namespace vendaro
