#pragma once
// Price publications: the goods chosen for publication (the selection of the price grid),
// the printed price list "baza/temp/price.xls", the price tags "baza/temp/cennic.xls" and
// their grid FlexCennic.
//
// This is what the other subsystems read of the publications. The selection is one flag per
// price-grid row, kept beside the grid: the order column only shows it ("=" on rows that are
// not ordered), so an order mark and a selection never take each other's place.
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QRadioButton;

namespace vendaro {

class FlexGrid;
class Program;
class Main;

namespace selection {
inline const QString kMark = QStringLiteral("=");
// Modes of AutoSelect: 0 clears every row, 20 the range, 1 .. 8 the rules of the option
// buttons ("1 из 2", "1 из 3", "2 из 3", "Все", "Низкие цены", "Высокие цены",
// "По наличию", "Случайно").
inline constexpr int kClearAll = 0;
inline constexpr int kClearRange = 20;
} // namespace selection

struct SelectionState {
    // The chosen range of price-grid rows and the category row of the price-print tab; 0
    // while nothing is chosen (since start or the last price load).
    int32_t SelFirst = 0, SelLast = 0, SelCategory = 0;
    // One flag per price-grid row (index = row); rows past the end are not selected.
    std::vector<uint8_t> marks;
};
SelectionState& Selection();

// The selection flag of a price-grid row.
bool IsSelected(int32_t row);

// The rules over a plain list of rows, for a test or a benchmark without a window: row i of
// the lists is grid row i (index 0 the header). `marks` is grown to the rows as needed.
struct SelectionRows {
    const std::vector<QString>* price = nullptr;  // column 4
    const std::vector<QString>* stock = nullptr;  // column 2
};
// What a rule does to the flags; seed gives mode 8 its draws.
void ApplySelectionRule(std::vector<uint8_t>& marks, const SelectionRows& rows, int32_t priceRows,
                        int32_t first, int32_t last, int32_t category, int mode, uint32_t seed);

// The range procedures of the two tabs: a category (its brands into the brand list) or a
// brand of the category chosen in the tab's category list.
void SelectPrintCategory();
void SelectPrintMarka();
void SelectConstructorCategory();
void SelectConstructorMarka();
// The walks behind them over rows 1 .. priceRows of a price grid; the category walk returns
// the brand names of the category. The range goes into Selection(); `category` is set
// only when asked.
QStringList SelectCategoryRange(FlexGrid& grid, int32_t priceRows, const QString& category,
                                bool setCategory);
void SelectMarkaRange(FlexGrid& grid, int32_t priceRows, const QString& category,
                      const QString& brand);

// Applies a rule (1 .. 8) or a clearing (0, 20) to the price grid and its flags. Modes 1 .. 8
// and 20 do nothing while no range is chosen.
void AutoSelect(int mode);
// Forgets the range and every flag: the price list was loaded again.
void ResetSelection();
// The order column shows "=" again where the row is selected and holds no other text.
void ShowSelectionMarks(FlexGrid& grid, int32_t first, int32_t last);
// The eight rule buttons of a tab's goods selection, named Option<firstNumber> on, the first
// one checked; `place` gives each its left and top (twips) by its index 0 .. 7.
std::array<QRadioButton*, 8> AddSelectionRules(Main& m, int tab, int firstNumber, int width,
                                               const std::function<QPoint(int)>& place);

// ---- printed price list ----
namespace pricelist {
inline constexpr int kSheets = 6;
inline constexpr int kLimit = 1368;
inline constexpr int kLastRow = 58;
inline constexpr int32_t kShade = 200 + 256 * 200 + 65536 * 200;
// "Печать 1" .. "Печать 6".
QString SheetName(int sheet);
} // namespace pricelist

// One entry of the list: the name and the two prices without their " p.".
struct PrintPriceItem {
    QString Name, Price, TaxPrice;
};
// The entry of a price-grid row (its name cell's colour tells a category).
PrintPriceItem PrintPriceItemOf(const QString& name, const QString& price, const QString& priceNp,
                                bool category);

// Where the entries go: per sheet, per block, the block's rows from its first row to row 58,
// three texts each, and which rows are shaded.
struct PriceBlock {
    int column = 1;    // first column of the block: 1, 5, 9, 13
    int firstRow = 1;  // 1, or 8 for blocks 1 and 2 of an odd sheet
    std::vector<std::array<QString, 3>> rows;  // rows firstRow .. 58
    std::vector<bool> shaded;
};
struct PriceSheet {
    std::array<PriceBlock, 4> blocks;
    // Where each step wrote (one step an entry, collapsed ones included): the block (0 to 3)
    // and the row on the sheet.
    std::vector<std::pair<int, int>> places;
};
struct PriceLayout {
    std::array<PriceSheet, pricelist::kSheets> sheets;
    int limit = 0;        // entries taken into account
    int leftOut = 0;      // goods collected that found no place
    // The percentage after each entry step, as the bar shows it.
    std::vector<int16_t> percents;
};
// Lays the collected entries out over the six sheets, with the heading collapse.
PriceLayout LayoutPrintPrice(const std::vector<PrintPriceItem>& items);

// Builds "baza/temp/price.xls" from the rows selected in the price grid. Returns what the
// operator is to be told: why nothing was made, or how many entries did not fit; `made`
// says whether the list was saved.
QString MakePrintPrice(bool* made = nullptr);

// ---- price-tag grid ----
namespace cennic {
inline constexpr int kDesigns = 8;
// The chosen mark of the "Выбор" cell: the Cyrillic letters О and к.
inline const QString kChosen = QStringLiteral("Ок");
inline constexpr int32_t kChosenBack = 250 + 256 * 250 + 65536 * 167;
inline constexpr int32_t kChosenFore = 47 + 256 * 81 + 65536 * 251;
// "Ценник 1" .. "Ценник 8".
QString DesignName(int n);
} // namespace cennic

struct CennicState {
    // The design last clicked in the list; empty before the first click.
    QString CennicType;
    // One flag per tag-grid row (index = row): the row is chosen for a tag.
    std::vector<uint8_t> chosen;
};
CennicState& Cennic();
bool IsCennicChosen(int row);

// Rebuilds the tag grid from the warehouse grid: one row per named warehouse row, then one
// empty row; every choice and edit is dropped.
void LoadCennic();
// Toggles the choice of the tag grid's current cell (its callers put it in "Выбор").
void ToggleCennic();
void InitCennicTypes();
void ShowCennicType();
void BuildCennicTab(Main& main);

// ---- price-tag workbook ----
namespace cennic {
// Rows of a band of tags on "Print" and tags across it.
inline constexpr int kBandRows = 8;
inline constexpr int kPerBand = 3;
// A design block of the sheet "Cennic": its cells, the text boxes it brings (the price box
// first, then the firm box where it has one) and whether the firm text goes into the block's
// top-left cell instead.
struct Design {
    int number = 0;
    const char* block = "";
    int shapes = 0;
    bool firmInCell = false;
};
// The design a CennicType names, or nullptr for any other text (the empty one included).
const Design* DesignOf(const QString& cennicType);
} // namespace cennic

// A chosen tag: the name and the price with sales tax as the tag grid holds them.
struct CennicTag {
    QString Name, Price;
};
// Rows firstRow .. lastRow of "Print"; its row k (from 1) takes the height of row k of
// "Cennic".
struct CennicBand {
    int firstRow = 0, lastRow = 0;
};
// Where one tag goes on "Print". Shapes count the shapes of "Print" from 1 in the order of
// pasting; firmShape 0 means the firm text goes into the cell (firmRow, firmCol).
struct CennicPlace {
    int pasteRow = 0, pasteCol = 0;
    int nameRow = 0, nameCol = 0;
    QString name;
    int priceShape = 0;
    QString priceText;
    int firmShape = 0;
    int firmRow = 0, firmCol = 0;
    QString firmText;
    // The progress bar after the tag; none while there is a single tag.
    std::optional<int16_t> percent;
};
struct CennicLayout {
    const cennic::Design* design = nullptr; // nullptr: no design chosen, nothing laid out
    std::vector<CennicBand> bands;
    std::vector<CennicPlace> tags;
};
// Every step of the tag workbook, worked out without the office.
CennicLayout LayoutCennic(const std::vector<CennicTag>& tags, const QString& cennicType,
                          bool priceReplaced, const QString& firm);
// The rows of the tag grid chosen for tags, in grid order, with their texts.
std::vector<CennicTag> ChosenCennicTags();
// Builds "baza/temp/cennic.xls" from the chosen rows of the tag grid. Returns what the
// operator is to be told (empty when all went well); `made` says whether the tags were saved.
QString MakeCennic(bool* made = nullptr);

// ---- tab builders ----
void BuildPricePrintTab(Main& main);

// Fills the program's hooks for the publications and adds its tab builders.
void RegisterPublications(Program& program);

} // namespace vendaro
