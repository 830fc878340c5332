/*
 * Draws a scrolling table with fixed heading rows and columns as four table views over one store.
 * FlexGrid's setters check their arguments, change the store or Impl, then ask for the narrowest
 * refresh: touchStructure for shape, touchSize for one row or column, touchSpans for merged
 * blocks, updateCell or updateAll for painting. While Redraw is off, the touch functions just mark
 * viewsStale or spansStale, and sync() catches up when it is switched on. topRow and leftCol in
 * Impl are the true scroll position, pushed into the views and scroll bars. Keys reach FlexGrid
 * itself, mouse events come through its eventFilter.
 */
#include "platform/flexgrid.h"

#include "platform/flexgrid_store.h"
#include "platform/textnum.h"

#include <QFontMetrics>
#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <array>
#include <cmath>

namespace vendaro {

namespace {

using flexstore::CellFormat;

// 1440 twips to the inch at 96 pixels to the inch.
constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel: 100 twips give 7 pixels, 8 give 1, and 7 give 0, which hides the
// row or column.
int pixelsOf(int twips) { return int(std::lround(twips / double(kTwipsPerPixel))); }

// The values index the models, views and Layout::region arrays, and regionOf computes them as 2
// for a scrolling row plus 1 for a scrolling column, so they can't be reordered freely.
enum Region { Corner = 0, Top = 1, Left = 2, Main = 3, RegionCount = 4 };
constexpr bool fixedRowsOf(int region) { return region == Corner || region == Top; }
constexpr bool fixedColsOf(int region) { return region == Corner || region == Left; }

} // namespace

// One quarter of the grid (fixed corner, fixed rows, fixed columns, scrolling cells) as a
// model. Its shape changes only when the grid announces it, so that the views never see a
// half-made change while Redraw is off.
class RegionModel final : public QAbstractTableModel {
public:
    RegionModel(const flexstore::Store& store, QObject* parent)
        : QAbstractTableModel(parent), store_(store) {}

    // The announced shape, not the store's, which may have moved on while Redraw is off. A cell
    // has no children, hence 0 under a valid parent.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // With one fixed row, row 0 of the main model is grid row 1.
        const int r = index.row() + rowOffset_, c = index.column() + colOffset_;
        // The store may have shrunk since the last announce, so the position is checked against
        // the store and not against this model's own shape.
        if (r >= store_.rows() || c >= store_.cols())
            return {};
        return store_.text(r, c);
    }
    void announce(int rowOffset, int rows, int colOffset, int cols)
    {
        // Offsets and counts change inside one reset, so an attached view never reads a new offset
        // with an old count.
        beginResetModel();
        rowOffset_ = rowOffset;
        rows_ = rows;
        colOffset_ = colOffset;
        cols_ = cols;
        endResetModel();
    }
    int rowOffset() const { return rowOffset_; }
    int colOffset() const { return colOffset_; }

private:
    const flexstore::Store& store_;
    int rowOffset_ = 0, rows_ = 0, colOffset_ = 0, cols_ = 0;
};

class GridView;

// State and workings behind FlexGrid, open to CellDelegate and GridView. The setters keep
// fixedRows <= store.rows() and fixedCols <= store.cols().
class FlexGrid::Impl {
public:
    explicit Impl(FlexGrid* q) : q(q) {}

    FlexGrid* q;
    flexstore::Store store;
    int fixedRows = 1, fixedCols = 1;
    // The current cell. It may lie in the fixed part, since setRow and setCol accept any existing
    // index; navigate brings it back among the scrolling cells.
    int row = 1, col = 1;
    // The first scrolling row and column on show, kept at or above fixedRows and fixedCols, and
    // equal to them when nothing is left to scroll.
    int topRow = 1, leftCol = 1;
    // This and colAlign hold one entry for each store column; setCols resizes both together with
    // the store, as colPx and paintCell index them unchecked.
    std::vector<int> colWidth;      // twips, -1 default
    std::vector<int8_t> colAlign;   // flex::Alignment
    int mergeCells = flex::MergeNever;
    bool redraw = true;
    bool viewsStale = true;         // the views' shape or sizes lag behind the store
    bool spansStale = false;        // the merged blocks do
    int appliedRowPx = -1;          // default row height the views were last given
    // Used where a cell's own colour is 0, which paintCell takes as not set.
    int32_t backColor = 0xFFFFFF, backColorFixed = 0xC8D0D4, backColorBkg = 0x808080;
    int32_t foreColor = 0, foreColorFixed = 0;
    int32_t gridColor = 0xC0C0C0, gridColorFixed = 0x808080;
    // A starting value that computeDefaultRowHeight replaces before the first sync.
    int defaultRowPx = 16;
    static constexpr int kDefaultColPx = 64;

    std::array<RegionModel*, RegionCount> models{};
    std::array<GridView*, RegionCount> views{};
    QScrollBar* vbar = nullptr;
    QScrollBar* hbar = nullptr;
    QWidget* filler = nullptr;
    // True while code moves a scroll bar, so that the valueChanged handlers don't take the change
    // for the user's.
    bool settingScroll = false;
    // A left press in one of the views has not been released yet; Click needs both halves.
    bool pressed = false;

    // Rectangles are in the grid widget's own coordinates.
    struct Layout {
        QRect region[RegionCount];
        bool needV = false, needH = false;
        QRect vbar, hbar;
    };

    bool validCell(int r, int c) const { return r >= 0 && c >= 0 && r < store.rows() && c < store.cols(); }
    int rowPx(int r) const
    {
        const int h = store.rowHeight(r);
        return h < 0 ? defaultRowPx : pixelsOf(h);
    }
    int colPx(int c) const
    {
        // The column must exist: unlike the public ColWidth, this does no range check.
        const int w = colWidth[size_t(c)];
        return w < 0 ? kDefaultColPx : pixelsOf(w);
    }
    // With one fixed row and one fixed column, cell (3, 0) gives 2 + 0 = Left and cell (0, 4)
    // gives 0 + 1 = Top.
    static int regionOf(int r, int c, int fr, int fc) { return (r < fr ? 0 : 2) + (c < fc ? 0 : 1); }

    Layout computeLayout() const;
    int maxTopRow(int viewHeight) const;
    int maxLeftCol(int viewWidth) const;
    // Works out a whole layout on each call, so take the value once before a loop, as
    // ensureVisible does.
    int mainHeight() const { return computeLayout().region[Main].height(); }
    int mainWidth() const { return computeLayout().region[Main].width(); }

    void touchStructure();
    // True when the views match the store's shape and may be changed piece by piece; otherwise
    // callers mark what is behind and leave it to sync().
    bool live() const { return redraw && !viewsStale; }
    void touchSpans(int r = -1);
    void touchSize(Qt::Orientation along, int index);
    void sync();
    void layout();
    void applyScroll(GridView* view);
    void applyScrollAll();
    void updateSpans(int r);
    void updateCell(int r, int c);
    void updateAll();
    bool scrollTo(int& current, int value, int first, int count, int last);
    bool setTop(int r) { return scrollTo(topRow, r, fixedRows, store.rows(), maxTopRow(mainHeight())); }
    bool setLeft(int c) { return scrollTo(leftCol, c, fixedCols, store.cols(), maxLeftCol(mainWidth())); }
    void moveCurrent(int r, int c);
    void ensureVisible(int r, int c);
    void navigate(int key, int shift);
    // The cell's own look, nullptr when it has none or lies outside the grid.
    const CellFormat* look(int r, int c) const { return validCell(r, c) ? store.format(r, c) : nullptr; }
    template <class F>
    bool setLook(int r, int c, bool valueOk, F change)
    {
        // The caller's range check comes in as valueOk, so a bad value and a bad position are
        // refused in one place, before anything changes.
        if (!valueOk || !validCell(r, c))
            return false;
        const CellFormat* now = store.format(r, c);
        // Works on a copy, starting from the default look if the cell has none, so the change
        // keeps the cell's other settings.
        CellFormat f = now ? *now : CellFormat();
        change(f);
        store.setFormat(r, c, f);
        updateCell(r, c);
        return true;
    }
    void rowTextsChanged(int r)
    {
        // Blocks are made of equal neighbouring texts, so new texts can join or split them; the
        // spans have to be right before the repaint.
        if (store.mergeRow(r))
            touchSpans(r);
        updateAll();
    }
    void paintCell(QPainter* p, const QRect& rect, int r, int c, const QRect& textArea = QRect()) const;
    void computeDefaultRowHeight()
    {
        defaultRowPx = QFontMetrics(q->font()).height() + 3;
    }
    int viewRegion(const QObject* viewport) const;
};

namespace {

class CellDelegate final : public QAbstractItemDelegate {
public:
    CellDelegate(const FlexGrid::Impl& grid, QObject* parent) : QAbstractItemDelegate(parent), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cast holds because the constructor gives each view a RegionModel directly, with no
        // proxy between them.
        const auto* model = static_cast<const RegionModel*>(index.model());
        const int r = index.row() + model->rowOffset(), c = index.column() + model->colOffset();
        // The view may still show rows that the store has already dropped.
        if (!grid_.validCell(r, c))
            return;
        // A merged block scrolled partly out of sight keeps its text in the part still shown.
        QRect textArea = option.rect;
        // For a merged cell option.rect covers the whole block, also the part scrolled out of
        // sight; cutting it to the viewport leaves the visible part.
        if (const auto* view = qobject_cast<const QTableView*>(option.widget);
            view && view->columnSpan(index.row(), index.column()) > 1)
            textArea &= view->viewport()->rect();
        grid_.paintCell(painter, option.rect, r, c, textArea);
    }
    // Sizes come from the store through the headers, not from the contents.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {}; }

private:
    const FlexGrid::Impl& grid_;
};

} // namespace

// A table view stripped down to laying out and painting cells. Focus, scrolling, selection and
// input are the grid's business, so Qt's own handling of them is switched off here.
class GridView final : public QTableView {
public:
    GridView(FlexGrid::Impl* grid, int region, QWidget* parent) : QTableView(parent), grid_(grid), region_(region)
    {
        setFrameShape(QFrame::NoFrame);
        // Keeps the keyboard focus on FlexGrid, whose keyPressEvent does the navigation.
        setFocusPolicy(Qt::NoFocus);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Makes a scroll bar's value a row number, which is what applyScroll sets; in pixel mode
        // the same number would mean pixels.
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        setShowGrid(false);
        setWordWrap(false);
        setAutoScroll(false);
        setTabKeyNavigation(false);
        setCornerButtonEnabled(false);
        for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
            h->hide();
            // Allows a width or height of 0, so that a row or column can be hidden.
            h->setMinimumSectionSize(0);
            h->setSectionResizeMode(QHeaderView::Fixed);
            h->setHighlightSections(false);
        }
        viewport()->setAttribute(Qt::WA_Hover, false);
    }
    int region() const { return region_; }

protected:
    // Our own scroll state wins over the ranges QTableView works out for itself.
    void updateGeometries() override
    {
        // Qt goes first, because it sets scroll ranges of its own here that applyScroll then
        // overwrites.
        QTableView::updateGeometries();
        grid_->applyScroll(this);
    }

private:
    FlexGrid::Impl* grid_;
    int region_;
};

// ---- layout and scrolling ----

FlexGrid::Impl::Layout FlexGrid::Impl::computeLayout() const
{
    Layout l;
    const QRect cr = q->contentsRect();
    int fixedH = 0, fixedW = 0;
    for (int r = 0; r < fixedRows; ++r)
        fixedH += rowPx(r);
    for (int c = 0; c < fixedCols; ++c)
        fixedW += colPx(c);
    // Headings taller or wider than the widget are cut to it, which keeps the space left over from
    // going negative.
    fixedH = std::min(fixedH, cr.height());
    fixedW = std::min(fixedW, cr.width());
    // Taken from the size hints, since the bars may be hidden and without a useful geometry at
    // this point.
    const int sbw = vbar->sizeHint().width(), sbh = hbar->sizeHint().height();
    const int availH = cr.height() - fixedH, availW = cr.width() - fixedW;
    // Whether the scrolling rows or columns overflow a given extent: a walk that stops as
    // soon as they do, so that long grids cost no more than a screenful.
    auto rowsOverflow = [&](int extent) {
        int h = 0;
        for (int r = fixedRows; r < store.rows(); ++r)
            if ((h += rowPx(r)) > extent)
                return true;
        return false;
    };
    auto colsOverflow = [&](int extent) {
        int w = 0;
        for (int c = fixedCols; c < store.cols(); ++c)
            if ((w += colPx(c)) > extent)
                return true;
        return false;
    };
    // Each bar takes room from the other direction, so one can call for the other. With 100 by 100
    // pixels free, 16-pixel bars, rows of 90 and columns of 120 in all, the rows fit at first; the
    // columns don't, and the horizontal bar leaves 84 pixels, so the vertical bar is needed too.
    // No third test is due, as both are then on.
    l.needV = rowsOverflow(availH);
    l.needH = colsOverflow(availW - (l.needV ? sbw : 0));
    if (l.needH && !l.needV)
        l.needV = rowsOverflow(availH - sbh);
    // The bars may need more than a tiny widget has left.
    const int mainW = std::max(0, availW - (l.needV ? sbw : 0));
    const int mainH = std::max(0, availH - (l.needH ? sbh : 0));
    const int x0 = cr.x(), y0 = cr.y();
    l.region[Corner] = QRect(x0, y0, fixedW, fixedH);
    l.region[Top] = QRect(x0 + fixedW, y0, mainW, fixedH);
    l.region[Left] = QRect(x0, y0 + fixedH, fixedW, mainH);
    l.region[Main] = QRect(x0 + fixedW, y0 + fixedH, mainW, mainH);
    // The bar runs the full height, beside the fixed rows too. QRect::right() is the last pixel
    // inside, hence the + 1: a rectangle from x = 1, 100 wide, puts a 16-pixel bar at 85 to 100.
    l.vbar = QRect(cr.right() - sbw + 1, y0, sbw, cr.height() - (l.needH ? sbh : 0));
    l.hbar = QRect(x0, cr.bottom() - sbh + 1, cr.width() - (l.needV ? sbw : 0), sbh);
    return l;
}

// The largest first scrolling row (column) that still fills `extent` pixels: the one that
// shows the last row (column) whole at the far edge.
template <class Size>
static int lastStart(int count, int fixed, int extent, Size size)
{
    // Leaves early when nothing scrolls, since the clamp below would get an upper bound under its
    // lower one.
    if (count <= fixed)
        return fixed;
    int used = 0, fit = 0;
    // Ten rows of 20 pixels, one of them fixed, in 70 pixels: rows 9, 8 and 7 fit, the next would
    // make 80, and the result is 10 - 3 = 7. The walk ends after about a screenful, however long
    // the grid.
    for (int i = count - 1; i >= fixed; --i) {
        if ((used += size(i)) > extent)
            break;
        ++fit;
    }
    // When not even the last row fits, fit is 0 and the clamp gives that last row.
    return std::clamp(count - fit, fixed, count - 1);
}

int FlexGrid::Impl::maxTopRow(int viewHeight) const
{
    return lastStart(store.rows(), fixedRows, viewHeight, [this](int r) { return rowPx(r); });
}

int FlexGrid::Impl::maxLeftCol(int viewWidth) const
{
    return lastStart(store.cols(), fixedCols, viewWidth, [this](int c) { return colPx(c); });
}

void FlexGrid::Impl::touchStructure()
{
    // Set even with Redraw off, where it is the note that makes setRedraw(true) rebuild the views.
    viewsStale = true;
    if (redraw)
        sync();
}

// One row's merged blocks, or all of them (-1).
void FlexGrid::Impl::touchSpans(int r)
{
    // Which row it was is not kept: the mark stands for the blocks as a whole.
    if (!live()) {
        spansStale = true;
    } else if (r >= 0) {
        updateSpans(r);
    } else {
        for (int i = 0; i < store.rows(); ++i)
            if (store.mergeRow(i))
                updateSpans(i);
    }
}

// A row height or column width goes straight to the views' headers when they are up to date.
void FlexGrid::Impl::touchSize(Qt::Orientation along, int index)
{
    if (!live()) {
        // The size is already in the store or colWidth, and sync() reads all of them again.
        viewsStale = true;
        return;
    }
    const bool rows = along == Qt::Vertical;
    const bool fixed = index < (rows ? std::min(fixedRows, store.rows()) : std::min(fixedCols, store.cols()));
    for (int region = 0; region < RegionCount; ++region) {
        // A size concerns two views: a fixed row's height goes to Corner and Top, a scrolling
        // row's to Left and Main. Setting just one would put headings and cells out of line.
        if ((rows ? fixedRowsOf(region) : fixedColsOf(region)) != fixed)
            continue;
        const RegionModel* m = models[size_t(region)];
        QHeaderView* h = rows ? views[size_t(region)]->verticalHeader() : views[size_t(region)]->horizontalHeader();
        h->resizeSection(index - (rows ? m->rowOffset() : m->colOffset()), rows ? rowPx(index) : colPx(index));
    }
    // One changed size can move the regions and bring up or remove a scroll bar.
    layout();
}

// Brings the views up to the store: shape, sizes and spans, then geometry and scroll.
void FlexGrid::Impl::sync()
{
    if (viewsStale) {
        const int rows = store.rows(), cols = store.cols();
        const int fr = std::min(fixedRows, rows), fc = std::min(fixedCols, cols);
        for (int i = 0; i < RegionCount; ++i) {
            RegionModel* m = models[size_t(i)];
            GridView* v = views[size_t(i)];
            // Ten rows with two fixed give the upper regions offset 0 and two rows, the lower ones
            // offset 2 and eight rows.
            const int rowOff = fixedRowsOf(i) ? 0 : fr, nRows = fixedRowsOf(i) ? fr : rows - fr;
            const int colOff = fixedColsOf(i) ? 0 : fc, nCols = fixedColsOf(i) ? fc : cols - fc;
            // Spans are kept by position and would lie over the wrong cells in the new shape.
            v->clearSpans();
            if (appliedRowPx != defaultRowPx) {
                // Set while the view is empty: on a long grid it would resize every row.
                m->announce(rowOff, 0, colOff, 0);
                v->verticalHeader()->setDefaultSectionSize(defaultRowPx);
                v->horizontalHeader()->setDefaultSectionSize(kDefaultColPx);
            }
            m->announce(rowOff, nRows, colOff, nCols);
            // Rows without a height of their own take the header's default section size, so just
            // the exceptions are set; the columns below work the same way.
            for (int r = 0; r < nRows; ++r)
                if (store.rowHeight(r + rowOff) >= 0)
                    v->verticalHeader()->resizeSection(r, rowPx(r + rowOff));
            for (int c = 0; c < nCols; ++c)
                if (colWidth[size_t(c + colOff)] >= 0)
                    v->horizontalHeader()->resizeSection(c, colPx(c + colOff));
        }
        // Noted after the loop, because each of the four views has to see the difference.
        appliedRowPx = defaultRowPx;
        // Must come before the spans and the layout: touchSpans would merely mark itself stale
        // again, and applyScroll would turn back.
        viewsStale = false;
        spansStale = true;
    }
    if (spansStale) {
        spansStale = false;
        touchSpans();
    }
    // Runs even when nothing was stale, which picks up a resize that came while Redraw was off.
    layout();
}

void FlexGrid::Impl::layout()
{
    const Layout l = computeLayout();
    const int rows = store.rows(), cols = store.cols();
    // In the order of the Region enum. A region without rows or columns is hidden, whatever its
    // rectangle.
    const bool shown[RegionCount] = {
        fixedRows > 0 && fixedCols > 0,
        fixedRows > 0 && cols > fixedCols,
        fixedCols > 0 && rows > fixedRows,
        rows > fixedRows && cols > fixedCols,
    };
    for (int i = 0; i < RegionCount; ++i) {
        views[size_t(i)]->setGeometry(l.region[i]);
        views[size_t(i)]->setVisible(shown[i] && !l.region[i].isEmpty());
    }
    vbar->setGeometry(l.vbar);
    vbar->setVisible(l.needV);
    hbar->setGeometry(l.hbar);
    hbar->setVisible(l.needH);
    // Covers the square where the two bars meet, at the vertical bar's x and the horizontal bar's
    // y.
    filler->setGeometry(l.vbar.x(), l.hbar.y(), l.vbar.width(), l.hbar.height());
    filler->setVisible(l.needV && l.needH);
    // A bigger window may show the end of the grid from an earlier row.
    topRow = std::clamp(topRow, fixedRows, maxTopRow(l.region[Main].height()));
    leftCol = std::clamp(leftCol, fixedCols, maxLeftCol(l.region[Main].width()));
    applyScrollAll();
}

void FlexGrid::Impl::applyScroll(GridView* view)
{
    // Qt can call updateGeometries at any time, also while topRow already belongs to a shape the
    // view has not been told of.
    if (viewsStale)
        return;
    const int region = view->region();
    settingScroll = true;
    QScrollBar* v = view->verticalScrollBar();
    // Lets any row stand first. How far the grid may really scroll is settled by maxTopRow, not by
    // this range.
    v->setRange(0, std::max(0, view->model()->rowCount() - 1));
    v->setValue(fixedRowsOf(region) ? 0 : topRow - fixedRows);
    QScrollBar* h = view->horizontalScrollBar();
    h->setRange(0, std::max(0, view->model()->columnCount() - 1));
    h->setValue(fixedColsOf(region) ? 0 : leftCol - fixedCols);
    settingScroll = false;
}

void FlexGrid::Impl::applyScrollAll()
{
    if (!live())
        return;
    const Layout l = computeLayout();
    // setRange alone can change a bar's value, and without the flag the handler would call setTop
    // in the middle of this update.
    settingScroll = true;
    const int maxTop = maxTopRow(l.region[Main].height());
    // Bar values count from 0 at the first scrolling row, so row = fixedRows + value; the handlers
    // in the constructor add it back.
    vbar->setRange(0, maxTop - fixedRows);
    // A page in rows of default height, at least one: 160 pixels at 16 a row make 10.
    vbar->setPageStep(std::max(1, l.region[Main].height() / std::max(1, defaultRowPx)));
    vbar->setValue(topRow - fixedRows);
    const int maxLeft = maxLeftCol(l.region[Main].width());
    hbar->setRange(0, maxLeft - fixedCols);
    hbar->setPageStep(std::max(1, l.region[Main].width() / kDefaultColPx));
    hbar->setValue(leftCol - fixedCols);
    settingScroll = false;
    for (GridView* v : views)
        applyScroll(v);
}

bool FlexGrid::Impl::scrollTo(int& current, int value, int first, int count, int last)
{
    // A row or column that does not exist, or is fixed, is refused; one past the last useful start
    // is accepted and cut back. With ten rows and a largest top row of 7, asking for 9 gives 7 and
    // true.
    if (value < first || value >= count)
        return false;
    value = std::min(value, last);
    if (value != current) {
        current = value;
        // Done before the signal, so that a listener finds the bars and views in the new place.
        applyScrollAll();
        emit q->Scroll();
    }
    return true;
}

// ---- cells and painting ----

void FlexGrid::Impl::updateSpans(int r)
{
    const int fr = fixedRows, fc = std::min(fixedCols, store.cols());
    const bool merge = mergeCells != flex::MergeNever && store.mergeRow(r);
    // A row lies in two views, fixed columns and scrolling ones, and each is merged by itself, so
    // a block ends at the border between them.
    for (int region : {r < fr ? int(Corner) : int(Left), r < fr ? int(Top) : int(Main)}) {
        GridView* v = views[size_t(region)];
        const int vr = r - models[size_t(region)]->rowOffset();
        const int c0 = fixedColsOf(region) ? 0 : fc, c1 = fixedColsOf(region) ? fc : store.cols();
        // A row the view has not been told about yet has no place in it.
        if (vr < 0 || vr >= v->model()->rowCount())
            continue;
        // First breaks up the old blocks, jumping by each block's width, so that a text that no
        // longer matches does not stay covered.
        for (int vc = 0; vc < c1 - c0;) {
            const int span = v->columnSpan(vr, vc);
            if (span > 1)
                v->setSpan(vr, vc, 1, 1);
            vc += std::max(span, 1);
        }
        if (!merge)
            continue;
        // Texts "A", "A", "", "", "B" give one block of two columns and three single cells: empty
        // neighbours are equal but are not merged.
        for (int start = c0; start < c1;) {
            const QString t = store.text(r, start);
            int end = start + 1;
            while (!t.isEmpty() && end < c1 && store.text(r, end) == t)
                ++end;
            if (end - start > 1)
                v->setSpan(vr, start - c0, 1, end - start);
            start = end;
        }
    }
}

void FlexGrid::Impl::updateCell(int r, int c)
{
    // Nothing is lost by leaving: setRedraw(true) ends in a repaint of all cells.
    if (!live())
        return;
    const int region = regionOf(r, c, fixedRows, fixedCols);
    RegionModel* m = models[size_t(region)];
    // The view wants positions counted from its own first row and column, hence the offsets.
    views[size_t(region)]->update(m->index(r - m->rowOffset(), c - m->colOffset()));
}

void FlexGrid::Impl::updateAll()
{
    if (!redraw)
        return;
    for (GridView* v : views)
        v->viewport()->update();
}

void FlexGrid::Impl::moveCurrent(int r, int c)
{
    if (r == row && c == col)
        return;
    // Sent while row and col still name the old cell, and EnterCell once they name the new one, so
    // a listener that reads Row() and Col() gets the cell concerned. A move to the same cell sends
    // neither.
    emit q->LeaveCell();
    const int oldRow = row, oldCol = col;
    row = r;
    col = c;
    // The focus frame is the one thing that marks the current cell, and it is drawn just when the
    // grid has the focus.
    if (q->hasFocus()) {
        updateCell(oldRow, oldCol);
        updateCell(r, c);
    }
    emit q->EnterCell();
}

void FlexGrid::Impl::ensureVisible(int r, int c)
{
    // Fixed rows don't scroll, so there is nothing to do for them; the same goes for fixed columns
    // below.
    if (r >= fixedRows) {
        if (r < topRow) {
            setTop(r);
        } else {
            // The highest top row that still shows row r whole.
            const int viewH = mainHeight();
            // With 20-pixel rows in 100 pixels, row 9 gives top 5, rows 5 to 9. If topRow is 3 the
            // grid moves to 5; if it is 6, row 9 is in view already and nothing moves. A row
            // taller than the view becomes the top row itself.
            int top = r, h = rowPx(r);
            while (top > fixedRows && h + rowPx(top - 1) <= viewH)
                h += rowPx(--top);
            if (top > topRow)
                setTop(top);
        }
    }
    if (c >= fixedCols) {
        if (c < leftCol) {
            setLeft(c);
        } else {
            const int viewW = mainWidth();
            int left = c, w = colPx(c);
            while (left > fixedCols && w + colPx(left - 1) <= viewW)
                w += colPx(--left);
            if (left > leftCol)
                setLeft(left);
        }
    }
}

void FlexGrid::Impl::navigate(int key, int shift)
{
    const int rows = store.rows(), cols = store.cols();
    // With no scrolling cell the clamps below would have an upper bound under the lower one.
    if (rows <= fixedRows || cols <= fixedCols)
        return;
    const bool ctrl = shift & flex::CtrlMask;
    // Brings a current cell from the fixed part to the nearest scrolling one before the step is
    // taken.
    int r = std::clamp(row, fixedRows, rows - 1), c = std::clamp(col, fixedCols, cols - 1);
    // One row less than fits, so that a page step keeps a row of the last page in view: 160 pixels
    // at 16 a row give 9.
    const int page = std::max(1, mainHeight() / std::max(1, defaultRowPx) - 1);
    switch (key) {
    case flex::KeyLeft: c = std::max(fixedCols, c - 1); break;
    case flex::KeyRight: c = std::min(cols - 1, c + 1); break;
    case flex::KeyUp: r = std::max(fixedRows, r - 1); break;
    case flex::KeyDown: r = std::min(rows - 1, r + 1); break;
    case flex::KeyPageUp: r = std::max(fixedRows, r - page); break;
    case flex::KeyPageDown: r = std::min(rows - 1, r + page); break;
    case flex::KeyHome: c = fixedCols; if (ctrl) r = fixedRows; break;
    case flex::KeyEnd: c = cols - 1; if (ctrl) r = rows - 1; break;
    // Other keys leave the cell and the scroll position alone.
    default: return;
    }
    moveCurrent(r, c);
    ensureVisible(r, c);
}

void FlexGrid::Impl::paintCell(QPainter* p, const QRect& rect, int r, int c, const QRect& textArea) const
{
    const bool fixed = r < fixedRows || c < fixedCols;
    const CellFormat* f = store.format(r, c);
    // The cell's own colour wins if it is set, then the colour for fixed or scrolling cells.
    p->fillRect(rect, ToQColor(f && f->back ? f->back : (fixed ? backColorFixed : backColor)));
    const QRect inner = rect.adjusted(0, 0, -1, -1);  // without the grid lines
    if (f && f->picture) {
        const QPixmap pm = store.picture(f->picture);
        // An alignment packs two choices: a / 3 is left, centre or right, and a % 3 is top, middle
        // or bottom. So 7 means right (7 / 3 = 2) and middle (7 % 3 = 1).
        const int a = f->pictureAlignment < 0 ? int(flex::LeftCenter) : int(f->pictureAlignment);
        // Size in layout pixels, so that a high-density picture is placed by the room it takes on
        // screen.
        const QSize s = pm.deviceIndependentSize().toSize();
        const int x = a / 3 == 0 ? inner.left() : a / 3 == 1 ? inner.left() + (inner.width() - s.width()) / 2
                                                             : inner.right() - s.width() + 1;
        const int y = a % 3 == 0 ? inner.top() : a % 3 == 1 ? inner.top() + (inner.height() - s.height()) / 2
                                                             : inner.bottom() - s.height() + 1;
        p->save();
        // A picture larger than the cell is cut at its edges; save and restore keep that clip away
        // from the text and lines drawn next.
        p->setClipRect(inner);
        p->drawPixmap(QPoint(x, y), pm);
        p->restore();
    }
    const QString s = store.text(r, c);
    if (!s.isEmpty()) {
        QFont font = q->font();
        // Three states: negative leaves the grid font's weight, 0 turns bold off, anything else
        // turns it on.
        if (f && f->bold >= 0)
            font.setBold(f->bold);
        if (f && f->fontSize > 0)
            font.setPointSizeF(f->fontSize);
        // The cell's own alignment comes first, then the column's. If that is General, outside the
        // nine fixed places, the text decides: numbers go right, the rest left.
        int a = f && f->alignment >= 0 ? f->alignment : colAlign[size_t(c)];
        if (a < 0 || a > flex::RightBottom)
            a = SystemNumber(s.trimmed()) ? flex::RightCenter : flex::LeftCenter;
        const Qt::Alignment h = a / 3 == 0 ? Qt::AlignLeft : a / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
        const Qt::Alignment v = a % 3 == 0 ? Qt::AlignTop : a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
        p->setFont(font);
        p->setPen(ToQColor(f && f->fore ? f->fore : (fixed ? foreColorFixed : foreColor)));
        // The part shown holds the text only when the text fits in it; else it stays put.
        QRect textInner = inner;
        // A 300-pixel block with 120 pixels in view: a text of 80 + 4 is aligned within the 120,
        // while one of 150 keeps its place in the whole block and is cut off. The 4 is the margin
        // of 2 on both sides used below.
        if (textArea.isValid() && !textArea.contains(inner)) {
            const QRect shown = textArea & inner;
            if (QFontMetrics(font).horizontalAdvance(s) + 4 <= shown.width())
                textInner = shown;
        }
        p->drawText(textInner.adjusted(2, 1, -2, 0), int(h | v) | Qt::TextSingleLine, s);
    }
    // The grid lines along the right and bottom edges, as filled one-pixel strips.
    const QColor line = ToQColor(fixed ? gridColorFixed : gridColor);
    // Drawn here because the views' own grid is off. Using two edges of each cell gives neighbours
    // one line between them, not two.
    p->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
    p->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
    if (r == row && c == col && !fixed && q->hasFocus()) {
        QPen pen(ToQColor(foreColor));
        pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(inner.adjusted(1, 1, -1, -1));
    }
}

int FlexGrid::Impl::viewRegion(const QObject* viewport) const
{
    // Compares viewports only, so the views themselves and the scroll bars, which share the event
    // filter, give -1.
    for (int i = 0; i < RegionCount; ++i)
        if (views[size_t(i)]->viewport() == viewport)
            return i;
    return -1;
}

// ---- FlexGrid ----

FlexGrid::FlexGrid(QWidget* parent) : QFrame(parent), d(std::make_unique<Impl>(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    d->store.resize(2, 2);
    // colWidth and colAlign get the store's two columns by hand; from here on setCols keeps the
    // three in step.
    d->colWidth.assign(2, -1);
    d->colAlign.assign(2, flex::General);
    auto* delegate = new CellDelegate(*d, this);
    for (int i = 0; i < RegionCount; ++i) {
        d->models[size_t(i)] = new RegionModel(d->store, this);
        auto* v = new GridView(d.get(), i, this);
        // Qt may call updateGeometries while the grid is still being put together, before the
        // scroll bars exist; viewsStale starts out true, so applyScroll turns back.
        v->setModel(d->models[size_t(i)]);
        v->setItemDelegate(delegate);
        // Mouse events on cells arrive at the viewport, not at the view, so both get the filter.
        v->viewport()->installEventFilter(this);
        v->installEventFilter(this);
        d->views[size_t(i)] = v;
    }
    d->vbar = new QScrollBar(Qt::Vertical, this);
    d->hbar = new QScrollBar(Qt::Horizontal, this);
    d->filler = new QWidget(this);
    d->filler->setAutoFillBackground(true);
    for (QScrollBar* sb : {d->vbar, d->hbar}) {
        sb->setFocusPolicy(Qt::NoFocus);
        sb->installEventFilter(this);
    }
    // Tells the user's scrolling from the grid's own updates. setTop then moves the cells and
    // emits Scroll.
    connect(d->vbar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!d->settingScroll)
            d->setTop(d->fixedRows + v);
    });
    connect(d->hbar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!d->settingScroll)
            d->setLeft(d->fixedCols + v);
    });
    d->computeDefaultRowHeight();
    // Needs the views and the filler, since it sets their palettes.
    setBackColorBkg(d->backColorBkg);
    d->sync();
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const { return d->store.rows(); }
int FlexGrid::Cols() const { return d->store.cols(); }
int FlexGrid::FixedRows() const { return d->fixedRows; }
int FlexGrid::FixedCols() const { return d->fixedCols; }

bool FlexGrid::setRows(int rows)
{
    // Dropping below the fixed rows is refused, not adjusted; lower FixedRows first.
    if (rows < d->fixedRows || rows < 0)
        return false;
    if (rows == d->store.rows())
        return true;
    d->store.resize(rows, d->store.cols());
    // Keeps the current cell inside the grid without LeaveCell or EnterCell: from row 9, a cut to
    // five rows gives row 4.
    d->row = std::min(d->row, std::max(rows - 1, 0));
    // The inner max covers a grid with fixed rows alone, where topRow rests at fixedRows.
    d->topRow = std::clamp(d->topRow, d->fixedRows, std::max(d->fixedRows, rows - 1));
    d->touchStructure();
    return true;
}

bool FlexGrid::setCols(int cols)
{
    if (cols < d->fixedCols || cols < 0)
        return false;
    if (cols == d->store.cols())
        return true;
    d->store.resize(d->store.rows(), cols);
    // New columns start with the default width and the general alignment; existing ones keep
    // theirs.
    d->colWidth.resize(size_t(cols), -1);
    d->colAlign.resize(size_t(cols), flex::General);
    d->col = std::min(d->col, std::max(cols - 1, 0));
    d->leftCol = std::clamp(d->leftCol, d->fixedCols, std::max(d->fixedCols, cols - 1));
    d->touchStructure();
    return true;
}

bool FlexGrid::setFixedRows(int rows)
{
    // Equality is allowed: a grid may consist of fixed rows alone.
    if (rows < 0 || rows > d->store.rows())
        return false;
    d->fixedRows = rows;
    d->topRow = std::clamp(d->topRow, rows, std::max(rows, d->store.rows() - 1));
    d->touchStructure();
    return true;
}

bool FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > d->store.cols())
        return false;
    d->fixedCols = cols;
    d->leftCol = std::clamp(d->leftCol, cols, std::max(cols, d->store.cols() - 1));
    d->touchStructure();
    return true;
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    return d->validCell(row, col) ? d->store.text(row, col) : QString();
}

QUtf8StringView FlexGrid::TextUtf8(int row, int col, std::string& scratch) const
{
    // A string view owns no text, and scratch is lent to the store for the work, so leave scratch
    // alone while the result is in use.
    return d->validCell(row, col) ? d->store.utf8(row, col, scratch) : QUtf8StringView();
}

bool FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (!d->validCell(row, col))
        return false;
    d->store.setText(row, col, text);
    // A new text can join or split blocks along the whole row, so in a merging row the spans are
    // worked out again first.
    if (d->store.mergeRow(row))
        d->touchSpans(row);
    d->updateCell(row, col);
    return true;
}

bool FlexGrid::setRowTexts(int row, const QStringList& texts)
{
    if (row < 0 || row >= d->store.rows())
        return false;
    d->store.setRowTexts(row, texts);
    d->rowTextsChanged(row);
    return true;
}

bool FlexGrid::setRowTexts(int row, const QUtf8StringView* texts, int count)
{
    // A null pointer is accepted together with a count of 0.
    if (row < 0 || row >= d->store.rows() || count < 0 || (count > 0 && !texts))
        return false;
    d->store.setRowTexts(row, texts, count);
    d->rowTextsChanged(row);
    return true;
}

QString FlexGrid::Text() const { return TextMatrix(d->row, d->col); }
bool FlexGrid::setText(const QString& text) { return setTextMatrix(d->row, d->col, text); }

int FlexGrid::Row() const { return d->row; }
int FlexGrid::Col() const { return d->col; }

bool FlexGrid::setRow(int row)
{
    if (row < 0 || row >= d->store.rows())
        return false;
    // Changes the current cell without scrolling to it; bringing a cell into view is left to
    // navigate.
    d->moveCurrent(row, d->col);
    return true;
}

bool FlexGrid::setCol(int col)
{
    if (col < 0 || col >= d->store.cols())
        return false;
    d->moveCurrent(d->row, col);
    return true;
}

// ---- looks ----

int32_t FlexGrid::cellBackColor(int row, int col) const
{
    const CellFormat* f = d->look(row, col);
    // 0 answers for a cell without its own colour and for a position outside the grid alike.
    return f ? f->back : 0;
}

bool FlexGrid::setCellBackColor(int row, int col, int32_t colour)
{
    return d->setLook(row, col, true, [&](CellFormat& f) { f.back = colour; });
}

bool FlexGrid::setRowLooks(int row, int fromRow)
{
    if (row < 0 || fromRow < 0 || row >= d->store.rows() || fromRow >= d->store.rows())
        return false;
    // The row that receives the looks comes first, the source second.
    d->store.copyLooks(row, fromRow);
    d->updateAll();
    return true;
}

int32_t FlexGrid::cellForeColor(int row, int col) const
{
    const CellFormat* f = d->look(row, col);
    return f ? f->fore : 0;
}

bool FlexGrid::setCellForeColor(int row, int col, int32_t colour)
{
    return d->setLook(row, col, true, [&](CellFormat& f) { f.fore = colour; });
}

bool FlexGrid::cellFontBold(int row, int col) const
{
    const CellFormat* f = d->look(row, col);
    return f && f->bold >= 0 ? f->bold != 0 : font().bold();
}

bool FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    return d->setLook(row, col, true, [&](CellFormat& f) { f.bold = bold ? 1 : 0; });
}

double FlexGrid::cellFontSize(int row, int col) const
{
    const CellFormat* f = d->look(row, col);
    return f && f->fontSize > 0 ? f->fontSize : font().pointSizeF();
}

bool FlexGrid::setCellFontSize(int row, int col, double points)
{
    // Sizes of 0 and below are refused, because paintCell reads them as no size of its own.
    return d->setLook(row, col, points > 0, [&](CellFormat& f) { f.fontSize = float(points); });
}

int FlexGrid::cellAlignment(int row, int col) const
{
    const CellFormat* f = d->look(row, col);
    // Falls back to the column, in the same order as paintCell, but General comes back as it is,
    // without looking at the text.
    return f && f->alignment >= 0 ? int(f->alignment) : ColAlignment(col);
}

bool FlexGrid::setCellAlignment(int row, int col, int alignment)
{
    return d->setLook(row, col, alignment >= flex::LeftTop && alignment <= flex::General,
                      [&](CellFormat& f) { f.alignment = int8_t(alignment); });
}

QPixmap FlexGrid::cellPicture(int row, int col) const
{
    const CellFormat* f = d->look(row, col);
    return f ? d->store.picture(f->picture) : QPixmap();
}

bool FlexGrid::setCellPicture(int row, int col, const QPixmap& picture)
{
    // Taking the picture from a cell without a look changes nothing, so no empty look is created;
    // the answer still tells whether the cell exists.
    if (picture.isNull() && !d->look(row, col))
        return d->validCell(row, col);
    // The picture is added inside the change, which setLook runs once the position has passed, so
    // a refused call leaves nothing behind in the store.
    return d->setLook(row, col, true, [&](CellFormat& f) { f.picture = d->store.addPicture(picture); });
}

int FlexGrid::cellPictureAlignment(int row, int col) const
{
    const CellFormat* f = d->look(row, col);
    return f && f->pictureAlignment >= 0 ? int(f->pictureAlignment) : int(flex::LeftCenter);
}

bool FlexGrid::setCellPictureAlignment(int row, int col, int alignment)
{
    return d->setLook(row, col, alignment >= flex::LeftTop && alignment <= flex::RightBottom,
                      [&](CellFormat& f) { f.pictureAlignment = int8_t(alignment); });
}

// From here to setCellPictureAlignment each call is its row-and-column counterpart applied to the
// current cell.
int32_t FlexGrid::CellBackColor() const { return cellBackColor(d->row, d->col); }
bool FlexGrid::setCellBackColor(int32_t colour) { return setCellBackColor(d->row, d->col, colour); }
int32_t FlexGrid::CellForeColor() const { return cellForeColor(d->row, d->col); }
bool FlexGrid::setCellForeColor(int32_t colour) { return setCellForeColor(d->row, d->col, colour); }
bool FlexGrid::CellFontBold() const { return cellFontBold(d->row, d->col); }
bool FlexGrid::setCellFontBold(bool bold) { return setCellFontBold(d->row, d->col, bold); }
double FlexGrid::CellFontSize() const { return cellFontSize(d->row, d->col); }
bool FlexGrid::setCellFontSize(double points) { return setCellFontSize(d->row, d->col, points); }
int FlexGrid::CellAlignment() const { return cellAlignment(d->row, d->col); }
bool FlexGrid::setCellAlignment(int alignment) { return setCellAlignment(d->row, d->col, alignment); }
QPixmap FlexGrid::CellPicture() const { return cellPicture(d->row, d->col); }
bool FlexGrid::setCellPicture(const QPixmap& picture) { return setCellPicture(d->row, d->col, picture); }
int FlexGrid::CellPictureAlignment() const { return cellPictureAlignment(d->row, d->col); }
bool FlexGrid::setCellPictureAlignment(int alignment) { return setCellPictureAlignment(d->row, d->col, alignment); }

// ---- columns, rows, merging ----

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= d->store.cols())
        return 0;
    const int w = d->colWidth[size_t(col)];
    // The default is kept in pixels and answered in twips: 64 * 15 = 960.
    return w < 0 ? Impl::kDefaultColPx * kTwipsPerPixel : w;
}

bool FlexGrid::setColWidth(int col, int twips)
{
    // Negative widths are refused because -1 is the mark for the default width.
    if (col < 0 || col >= d->store.cols() || twips < 0)
        return false;
    d->colWidth[size_t(col)] = twips;
    d->touchSize(Qt::Horizontal, col);
    return true;
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= d->store.rows())
        return 0;
    const int h = d->store.rowHeight(row);
    return h < 0 ? d->defaultRowPx * kTwipsPerPixel : h;
}

bool FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= d->store.rows() || twips < 0)
        return false;
    // Stored first: touchSize reads the height back through rowPx.
    d->store.setRowHeight(row, twips);
    d->touchSize(Qt::Vertical, row);
    return true;
}

int FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < d->store.cols() ? int(d->colAlign[size_t(col)]) : int(flex::General);
}

bool FlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= d->store.cols() || alignment < flex::LeftTop || alignment > flex::General)
        return false;
    d->colAlign[size_t(col)] = int8_t(alignment);
    d->updateAll();
    return true;
}

int FlexGrid::MergeCells() const { return d->mergeCells; }

bool FlexGrid::setMergeCells(int mode)
{
    if (mode < flex::MergeNever || mode > flex::MergeRestrictAll)
        return false;
    // updateSpans tells MergeNever from the other modes and treats those alike, merging along the
    // rows marked with setMergeRow.
    d->mergeCells = mode;
    d->touchSpans();
    return true;
}

bool FlexGrid::MergeRow(int row) const
{
    return row >= 0 && row < d->store.rows() && d->store.mergeRow(row);
}

bool FlexGrid::setMergeRow(int row, bool merge)
{
    if (row < 0 || row >= d->store.rows())
        return false;
    d->store.setMergeRow(row, merge);
    d->touchSpans(row);
    return true;
}

// ---- scrolling, redraw, structure ----

int FlexGrid::TopRow() const { return d->topRow; }
bool FlexGrid::setTopRow(int row) { return d->setTop(row); }
int FlexGrid::LeftCol() const { return d->leftCol; }
bool FlexGrid::setLeftCol(int col) { return d->setLeft(col); }

bool FlexGrid::scrollByRows(int n)
{
    const int rows = d->store.rows();
    if (rows <= d->fixedRows)
        return false;
    const int before = d->topRow;
    // Clamped first, since setTop refuses a row out of range: from row 5, a step of -10 with one
    // fixed row lands on row 1.
    d->setTop(std::clamp(before + n, d->fixedRows, rows - 1));
    // False means the grid stood at its end already.
    return d->topRow != before;
}

bool FlexGrid::Redraw() const { return d->redraw; }

void FlexGrid::setRedraw(bool on)
{
    if (on == d->redraw)
        return;
    // Switched before sync(), whose steps test it through live().
    d->redraw = on;
    // Only the cell views stop painting. The scroll bars and the frame repaint themselves when
    // what they show changes, so a reload that ends as it began repaints no scroll bar.
    const bool reshaped = on && d->viewsStale;
    // sync() clears viewsStale, which is why reshaped is read before it.
    if (on)
        d->sync();
    for (GridView* v : d->views) {
        // The views lay out their new shape now rather than at the next turn of the message
        // loop, which would paint the cells a second time.
        if (reshaped)
            v->doItemsLayout();
        // Switched on after the layout, so that the first paint shows the finished shape.
        v->setUpdatesEnabled(on);
    }
    if (on)
        d->updateAll();
}

void FlexGrid::Refresh()
{
    d->updateAll();
}

void FlexGrid::Clear()
{
    d->store.clearCells();
    d->touchSpans();  // merged blocks fall apart with their texts
    d->updateAll();
}

bool FlexGrid::insertRow(int index)
{
    // index may equal the row count, which adds the row at the end.
    if (index < 0 || index > d->store.rows())
        return false;
    // The current row and the top row keep their numbers, so after an insertion above them they
    // stand for the row that was one higher up.
    d->store.insertRows(index, 1);
    d->touchStructure();
    return true;
}

bool FlexGrid::AddItem(const QString& item, int index)
{
    if (index == -1)
        index = d->store.rows();
    if (index < 0 || index > d->store.rows())
        return false;
    d->store.insertRows(index, 1);
    // "a\tb" gives two texts. They go straight to the store, and the one touchStructure below
    // covers the new row, its texts and its merged blocks.
    d->store.setRowTexts(index, item.split(QLatin1Char('\t')));
    d->touchStructure();
    return true;
}

// ---- geometry ----

QRect FlexGrid::cellRect(int row, int col) const
{
    if (!d->validCell(row, col))
        return {};
    const Impl::Layout l = d->computeLayout();
    // A signed distance: with leftCol 3, column 1 and 64-pixel columns it is -128. Cells scrolled
    // away so get a rectangle outside their region; the result is not clipped.
    auto offset = [](int from, int to, auto size) {
        int s = 0;
        for (int i = std::min(from, to); i < std::max(from, to); ++i)
            s += size(i);
        return to >= from ? s : -s;
    };
    auto rowPx = [this](int r) { return d->rowPx(r); };
    auto colPx = [this](int c) { return d->colPx(c); };
    // Fixed cells are measured from the grid's corner, scrolling ones from the first one on show.
    const int x = col < d->fixedCols ? l.region[Corner].x() + offset(0, col, colPx)
                                     : l.region[Main].x() + offset(d->leftCol, col, colPx);
    const int y = row < d->fixedRows ? l.region[Corner].y() + offset(0, row, rowPx)
                                     : l.region[Main].y() + offset(d->topRow, row, rowPx);
    return QRect(x, y, d->colPx(col), d->rowPx(row));
}

// The four give the cell's rectangle in twips within the grid widget. When the grid has no current
// cell the rectangle is empty and they give 0.
int FlexGrid::CellLeft() const { return cellRect(d->row, d->col).x() * kTwipsPerPixel; }
int FlexGrid::CellTop() const { return cellRect(d->row, d->col).y() * kTwipsPerPixel; }
int FlexGrid::CellWidth() const { return cellRect(d->row, d->col).width() * kTwipsPerPixel; }
int FlexGrid::CellHeight() const { return cellRect(d->row, d->col).height() * kTwipsPerPixel; }

// ---- colours and font ----

int32_t FlexGrid::BackColor() const { return d->backColor; }
void FlexGrid::setBackColor(int32_t colour) { d->backColor = colour; d->updateAll(); }
int32_t FlexGrid::BackColorFixed() const { return d->backColorFixed; }
void FlexGrid::setBackColorFixed(int32_t colour) { d->backColorFixed = colour; d->updateAll(); }
int32_t FlexGrid::BackColorBkg() const { return d->backColorBkg; }

void FlexGrid::setBackColorBkg(int32_t colour)
{
    d->backColorBkg = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(colour));
    // The views fill their viewports with Base and the grid itself is filled with Window, so both
    // need the colour.
    pal.setColor(QPalette::Base, ToQColor(colour));
    setPalette(pal);
    for (GridView* v : d->views)
        v->viewport()->setPalette(pal);
    // The filler would otherwise inherit the grid's background; it gets the application's palette,
    // to match the scroll bars.
    d->filler->setPalette(QApplication::palette(d->filler));
}

int32_t FlexGrid::ForeColor() const { return d->foreColor; }
void FlexGrid::setForeColor(int32_t colour) { d->foreColor = colour; d->updateAll(); }
int32_t FlexGrid::ForeColorFixed() const { return d->foreColorFixed; }
void FlexGrid::setForeColorFixed(int32_t colour) { d->foreColorFixed = colour; d->updateAll(); }
int32_t FlexGrid::GridColor() const { return d->gridColor; }
void FlexGrid::setGridColor(int32_t colour) { d->gridColor = colour; d->updateAll(); }
int32_t FlexGrid::GridColorFixed() const { return d->gridColorFixed; }
void FlexGrid::setGridColorFixed(int32_t colour) { d->gridColorFixed = colour; d->updateAll(); }

QString FlexGrid::FontName() const { return font().family(); }

void FlexGrid::setFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name);
    // Qt answers a font that differs with a FontChange event, and changeEvent then works out the
    // row height again.
    setFont(f);
}

double FlexGrid::FontSize() const { return font().pointSizeF(); }

void FlexGrid::setFontSize(double points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

// ---- events ----

namespace {

int shiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? flex::ShiftMask : 0) | (m & Qt::ControlModifier ? flex::CtrlMask : 0)
           | (m & Qt::AltModifier ? flex::AltMask : 0);
}

int keyCodeOf(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;  // the same numbers as the old codes
    // Both sets of function keys run without gaps, so F5 becomes KeyF1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return flex::KeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return flex::KeyBack;
    // Qt reports Shift+Tab as a key of its own; here it is Tab, with Shift told by the mask.
    case Qt::Key_Tab: case Qt::Key_Backtab: return flex::KeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return flex::KeyReturn;
    case Qt::Key_Shift: return flex::KeyShift;
    case Qt::Key_Control: return flex::KeyControl;
    case Qt::Key_Alt: return flex::KeyMenu;
    case Qt::Key_Escape: return flex::KeyEscape;
    case Qt::Key_Space: return flex::KeySpace;
    case Qt::Key_PageUp: return flex::KeyPageUp;
    case Qt::Key_PageDown: return flex::KeyPageDown;
    case Qt::Key_End: return flex::KeyEnd;
    case Qt::Key_Home: return flex::KeyHome;
    case Qt::Key_Left: return flex::KeyLeft;
    case Qt::Key_Up: return flex::KeyUp;
    case Qt::Key_Right: return flex::KeyRight;
    case Qt::Key_Down: return flex::KeyDown;
    case Qt::Key_Insert: return flex::KeyInsert;
    case Qt::Key_Delete: return flex::KeyDelete;
    // 0 means no code: keyPressEvent then sends no KeyDown and does not navigate.
    default: return 0;
    }
}

int charCodeOf(const QKeyEvent* e)
{
    const int key = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Ctrl with a letter gives the control characters 1 to 26: Ctrl+C is 67 - 65 + 1 = 3. This is
    // tested before the general rule that Ctrl and Alt give no character.
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    if (ctrl || (e->modifiers() & Qt::AltModifier) || e->text().isEmpty())
        return 0;
    // Read as UCS-4, so that a character made of two UTF-16 units comes as one code. Control
    // characters not handled above give 0.
    const char32_t ch = e->text().toUcs4().value(0);
    return ch >= 32 ? int(ch) : 0;
}

int buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return flex::LeftButton;
    case Qt::RightButton: return flex::RightButton;
    case Qt::MiddleButton: return flex::MiddleButton;
    default: return 0;
    }
}

} // namespace

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    const int shift = shiftOf(event->modifiers());
    int code = keyCodeOf(event->key());
    if (code) {
        emit KeyDown(code, shift);
        // Navigation follows the listeners and happens if the code is still not zero after
        // KeyDown.
        if (code)
            d->navigate(code, shift);
    }
    // Worked out from the event itself, so a key without a key code can still send KeyPress, which
    // comes after any navigation.
    int ascii = charCodeOf(event);
    if (ascii)
        emit KeyPress(ascii);
    // Accepted whether used or not, so no key pressed here goes on to the parent window.
    event->accept();
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // With Redraw off this is left to the layout at the end of sync().
    if (d->redraw)
        d->layout();
}

void FlexGrid::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Must come first: sync() compares the new height with the one last applied to decide
        // whether the views need another default.
        d->computeDefaultRowHeight();
        d->touchStructure();
    }
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    // Draws the focus frame, which paintCell leaves out without focus; focusOutEvent removes it
    // the same way.
    d->updateCell(d->row, d->col);
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    d->updateCell(d->row, d->col);
}

// The wheel belongs to the window around the grid: it decides which grid scrolls.
void FlexGrid::wheelEvent(QWheelEvent* event) { event->ignore(); }

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        // Returning true keeps the view or scroll bar from scrolling, and the ignored event goes
        // on to the parent, where wheelEvent passes it up again.
        event->ignore();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        return QFrame::eventFilter(watched, event);
    }
    const int region = d->viewRegion(watched);
    // Events of the scroll bars and of the views' frames take their usual course.
    if (region < 0)
        return QFrame::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    const int button = buttonOf(me->button());
    GridView* v = d->views[size_t(region)];
    // A left press on a scrolling cell makes it current; fixed cells are headings only.
    auto moveToPressedCell = [&] {
        const QModelIndex index = v->indexAt(me->position().toPoint());
        // indexAt is invalid in the empty area beyond the last cell, and a press there leaves the
        // current cell as it is.
        if (!index.isValid() || me->button() != Qt::LeftButton || fixedRowsOf(region) || fixedColsOf(region))
            return;
        const RegionModel* m = d->models[size_t(region)];
        const int r = index.row() + m->rowOffset(), c = index.column() + m->colOffset();
        if (d->validCell(r, c))
            d->moveCurrent(r, c);
    };
    if (event->type() == QEvent::MouseButtonPress) {
        // The views refuse focus, so the grid takes it here, ahead of the move, which then
        // repaints the frame in both cells.
        setFocus(Qt::MouseFocusReason);
        // Moved before MouseDown goes out, so a listener finds the pressed cell in Row() and
        // Col().
        moveToPressedCell();
        // A press of another button sets this to false, so a left release after it is not a click.
        d->pressed = me->button() == Qt::LeftButton;
        // From viewport to grid coordinates, then to twips: (10, 4) in a view placed at (65, 17)
        // is (75, 21), sent as 1125 and 315.
        const QPoint at = v->viewport()->mapTo(this, me->position().toPoint());
        if (button)
            emit MouseDown(button, shiftOf(me->modifiers()), float(at.x() * kTwipsPerPixel),
                           float(at.y() * kTwipsPerPixel));
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Where the button is let go does not matter. Qt sends a double click in place of the
        // second press, so pressed stays false and the second release sends no further Click.
        if (d->pressed && me->button() == Qt::LeftButton) {
            d->pressed = false;
            emit Click();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        moveToPressedCell();  // normally the first press of the pair did it already
        if (me->button() == Qt::LeftButton)
            emit DblClick();
    }
    return true;  // the views have no selection or editing of their own
}

} // namespace vendaro
