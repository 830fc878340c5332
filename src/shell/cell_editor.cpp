/*
 * Lays a line edit over a grid's current cell and moves text between the two. Attaching fills an
 * Entry in the application's state, and the handlers for opening, writing, cancelling and grid
 * keys then look it up by name, doing nothing while no live grid and box stand under it. Text
 * enters the box when it opens and goes back through commit, on Enter or when the cell is left.
 * The committing flag spans that write, so a nested event cannot start a second one.
 */
#include "shell/cell_editor.h"

#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/textnum.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <map>

namespace vendaro {

namespace {

// One grid of the family.
struct Kind {
    const QString& name;
    // Pointer to the Main member that holds the box, so one attach routine serves every row of the
    // table.
    QLineEdit* Main::*box;
    const char* boxName;
    Qt::Alignment alignment;
    bool expenseRule;   // the warehouse grid's
    bool repaint;       // after a grid key
    bool colourPick;    // Ctrl+Z
    bool gridEvents;    // the editor handles the grid's and the box's events itself
};

const Kind kKinds[] = {
    {celledit::kPrice, &Main::txtEditPrice, "txtEditPrice", Qt::AlignCenter, false, true, false, true},
    {celledit::kSklad, &Main::txtEditSklad, "txtEditSklad", Qt::AlignLeft, true, true, false, true},
    {celledit::kZakaz, &Main::txtEditZakaz, "txtEditZakaz", Qt::AlignLeft, false, false, true, true},
    {celledit::kCennic, &Main::txtEditCennic, "txtEditCennic", Qt::AlignLeft, false, false, false, false},
};

const Kind* kindOf(const QString& name)
{
    // Only the argument is folded, so the names in kKinds must already be in folded form: "Price"
    // finds "price".
    const QString folded = name.toCaseFolded();
    for (const Kind& k : kKinds)
        if (folded == k.name)
            return &k;
    return nullptr;
}

struct Entry {
    // QPointer turns null when its widget is destroyed, which is how entryOf notices a grid or box
    // that has gone.
    QPointer<Main> main;
    QPointer<FlexGrid> grid;
    QPointer<QLineEdit> box;
    bool committing = false;
    bool locked = false;
};

struct CellEditorState {
    std::map<QString, Entry> entries;
};

Entry* entryOf(const QString& name)
{
    const Kind* k = kindOf(name);
    if (!k)
        return nullptr;
    auto& entries = App().state<CellEditorState>().entries;
    const auto it = entries.find(k->name);
    if (it == entries.end() || !it->second.grid || !it->second.box)
        return nullptr;
    // The address stays valid while other grids join, since std::map does not move its elements.
    return &it->second;
}

// Open while shown, even when its tab page is not the current one: a move of the grid's
// current cell from another tab still commits it.
bool isOpen(const Entry& e) { return e.box && !e.box->isHidden(); }

// Writes the box's text into the grid's current cell, or tells why not.
void commit(const Kind& k, Entry& e)
{
    // The rule reads the grid's current cell, so commit must run before that cell moves.
    if (k.expenseRule && ExpenseRefused(*e.grid))
        MsgBox(celledit::kNoStockText, vbInformation, celledit::kNoStockTitle);
    else
        e.grid->setText(e.box->text());
}

void hideBox(Entry& e)
{
    if (e.box)
        e.box->hide();
}

// The box's Enter and Esc; every other key is the box's own.
class BoxKeys : public QObject {
public:
    BoxKeys(QLineEdit* box, QString name) : QObject(box), name_(std::move(name)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CellEditEnter(name_);
            return true;
        case Qt::Key_Escape:
            CellEditEscape(name_);
            return true;
        default:
            return false;
        }
    }

private:
    QString name_;
};

// The range is half-open: from 5 to 8 adds rows 5, 6 and 7, and equal bounds give 0.
int sumRowHeights(const FlexGrid& g, int from, int to)
{
    int sum = 0;
    for (int i = from; i < to; ++i)
        sum += g.RowHeight(i);
    return sum;
}

int sumColWidths(const FlexGrid& g, int from, int to)
{
    int sum = 0;
    for (int j = from; j < to; ++j)
        sum += g.ColWidth(j);
    return sum;
}

} // namespace

bool AttachCellEditor(Main& main, const QString& name, FlexGrid& grid)
{
    const Kind* k = kindOf(name);
    if (!k)
        return false;
    // Joining again finds the same entry and leaves its lock as it was.
    Entry& e = App().state<CellEditorState>().entries[k->name];
    // Without this the earlier grid would go on driving the box, and joining the same grid twice
    // would handle each event twice.
    if (e.grid && e.box)
        QObject::disconnect(e.grid, nullptr, e.box, nullptr);
    e.main = &main;
    e.grid = &grid;

    // A reference, so a new box is stored in Main's own member; a later join finds it there and
    // installs no second key filter.
    QLineEdit*& box = main.*(k->box);
    if (!box) {
        box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(k->boxName));
        box->setAlignment(k->alignment | Qt::AlignVCenter);
        box->setStyleSheet(QStringLiteral(
            "QLineEdit { background: rgb(255, 255, 192); color: black; border: 1px solid black;"
            " padding: 0px; margin: 0px; }"));
        if (k->gridEvents)
            box->installEventFilter(new BoxKeys(box, k->name));
    }
    // The box lives on the grid's tab page, so that it goes with the page.
    box->setParent(grid.parentWidget() ? grid.parentWidget() : &main);
    box->setFont(grid.font());
    // Qt shows a child that was not explicitly hidden together with its parent, and isOpen would
    // then report an open editor.
    box->hide();
    e.box = box;

    if (k->gridEvents) {
        const QString n = k->name;
        // The box is the receiver: the connections end with it.
        QObject::connect(&grid, &FlexGrid::DblClick, box, [n] { EditCell(n); });
        QObject::connect(&grid, &FlexGrid::KeyPress, box, [n](int& key) { CellEditGridKey(n, key); });
        QObject::connect(&grid, &FlexGrid::LeaveCell, box, [n] { CellEditLeaveCell(n); });
    }
    return true;
}

bool EditRefused(const QString& name, int row, int col)
{
    const QString n = name.toCaseFolded();
    if (n == celledit::kSklad && col == 4)
        return true;
    if (n == celledit::kCennic && col == 2)
        return true;
    if (n == celledit::kPrice && col != 7)
        return true;
    return row == 0;
}

QRect EditBoxTwips(const FlexGrid& g)
{
    // The origin is converted from pixels because the sizes added to it are in twips. With TopRow
    // 5, Row 8 and rows of 300 twips, v is 900.
    const QPoint origin = g.cellRect(g.TopRow(), g.LeftCol()).topLeft();
    const int v = sumRowHeights(g, g.TopRow(), g.Row());
    const int h = sumColWidths(g, g.LeftCol(), g.Col());
    return QRect(Twips(origin.x()) + h, Twips(origin.y()) + v, g.CellWidth() + 30, g.CellHeight());
}

bool ExpenseRefused(const FlexGrid& g)
{
    // Where QuantityValue finds no number, value_or makes the stock 0, so the expense is refused
    // there too.
    const int col = g.Col();
    // The stock is shown with the decimal comma: "0,5" is stock, not none.
    return (col == 7 || col == 8) && QuantityValue(g.TextMatrix(g.Row(), 3)).value_or(0.0) == 0;
}

void SetCellEditLocked(const QString& name, bool locked)
{
    // A name with no attached grid is ignored, so a lock set before attaching is not remembered.
    Entry* e = entryOf(name);
    if (!e)
        return;
    e->locked = locked;
    if (locked)
        hideBox(*e);
}

bool CellEditLocked(const QString& name)
{
    const Entry* e = entryOf(name);
    return e && e->locked;
}

bool CellEditOpen(const QString& name)
{
    const Entry* e = entryOf(name);
    return e && isOpen(*e);
}

void EditCell(const QString& name)
{
    Entry* e = entryOf(name);
    if (!e || !e->main)
        return;
    FlexGrid& g = *e->grid;
    if (e->locked || EditRefused(name, g.Row(), g.Col()))
        return;
    const QRect r = EditBoxTwips(g);
    QWidget* host = e->box->parentWidget();
    // The position goes up to the window and down into the box's parent, because setGeometry
    // counts from that parent and not from the grid.
    const QPoint at = host->mapFrom(g.window(), g.mapTo(g.window(), QPoint(Px(r.x()), Px(r.y()))));
    QLineEdit* box = e->box;
    box->setGeometry(at.x(), at.y(), Px(r.width()), Px(r.height()));
    box->setText(g.Text());
    box->show();
    box->raise();
    // With the whole text selected, the first character typed replaces it.
    box->setSelection(0, int(box->text().size()));
    box->setFocus(Qt::OtherFocusReason);
}

void CellEditEnter(const QString& name)
{
    Entry* e = entryOf(name);
    if (!e || !isOpen(*e) || e->committing)
        return;
    e->committing = true;
    // The focus moves while the box is still shown: Qt hands the focus of a widget being hidden to
    // the next one in the tab order, which need not be the grid.
    e->grid->setFocus(Qt::OtherFocusReason);
    commit(*kindOf(name), *e);
    // A refused expense closes the box as well, so the typed text is dropped and the cell keeps
    // its own.
    hideBox(*e);
    e->committing = false;
}

void CellEditEscape(const QString& name)
{
    Entry* e = entryOf(name);
    if (!e || !isOpen(*e) || e->committing)
        return;
    e->grid->setFocus(Qt::OtherFocusReason);
    hideBox(*e);
}

void CellEditLeaveCell(const QString& name)
{
    Entry* e = entryOf(name);
    if (!e || !isOpen(*e) || e->committing)
        return;
    // Unlike Enter, this path does not move the focus, so leaving a cell does not pull the
    // operator back to the grid.
    e->committing = true;
    commit(*kindOf(name), *e);
    hideBox(*e);
    e->committing = false;
}

void CellEditGridKey(const QString& name, int keyAscii)
{
    Entry* e = entryOf(name);
    if (!e)
        return;
    // entryOf has already found the name in the table, so kindOf cannot return null here.
    const Kind& k = *kindOf(name);
    FlexGrid& g = *e->grid;
    switch (keyAscii) {
    case 3:
        QGuiApplication::clipboard()->setText(g.Text());
        break;
    case 13:
        EditCell(name);
        break;
    case 22: {
        const QString text = QGuiApplication::clipboard()->text();
        // An empty clipboard, or one without text, leaves the cell as it is instead of clearing
        // it.
        if (!text.isEmpty() && !e->locked)
            g.setText(text);
        break;
    }
    case 26:
        if (k.colourPick) {
            if (const auto colour = ChooseColour(g.CellBackColor()))
                g.setCellBackColor(*colour);
        }
        break;
    default:
        break;
    }
    // This runs for keys the switch ignores too.
    if (k.repaint)
        g.Refresh();
}

// Searches by grid, since a loader need not know the name. It has to run before the contents
// change: a box left open would be written into the new contents at the next leave-cell event.
void CloseCellEditOf(FlexGrid& grid)
{
    for (auto& [name, e] : App().state<CellEditorState>().entries)
        if (e.grid == &grid)
            hideBox(e);
}

} // namespace vendaro
