/*
 * Keeps finished orders in one record file as pairs of neighbouring rows, a client row marked "$"
 * and an order row marked "#", and brings them back into the clients tab and the order grid.
 * Saving flattens Orders().NewKlient and the grid into such a pair; loading finds the client row
 * by its key and takes the row after it. The cell positions written by ClientRowOf and OrderRowOf
 * are counted on by the loader, so both sides change together. The keys also feed Combo3's list
 * and its completion, and whatever changes the file reloads that list.
 */
#include "orders/internal.h"
#include "orders/orders.h"

#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/picturebox.h"
#include "platform/vdb.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QCollator>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

#include <algorithm>

namespace vendaro {

namespace {

using namespace zakaz;

// Bounds the accepted numbers and sizes the table in GetZakazNumber; it stays within 16 bits, as
// SavedOrderNumber rounds to an Int16 first.
constexpr int kMaxOrderNumber = 32000;
const QString kClientMark = QStringLiteral("$");
const QString kOrderMark = QStringLiteral("#");
// Fills row 0 of a new file. Its first cell is neither mark, so readers pass over it, and the
// searches that begin at row 1 miss no pair.
const QString kHeaderRow = QStringLiteral("Сохранённые заказы: строка клиента ($), за ней строка заказа (#)");
const QString kAttention = QStringLiteral("Внимание");

QString KlientPath() { return AppPath() + paths::kKlientFile; }

QString ShownPath() { return QFileInfo(KlientPath()).absoluteFilePath(); }

// The wait window never stays over the message, nor after it.
void Tell(const QString& text)
{
    HideUpdate();
    MsgBox(text, vbExclamation, kAttention);
}

// Opens the saved orders for reading (the first `cols` columns, or all). A file that is
// there and holds something, but no readable record file, is told once a run: until it is
// mended, the next free number may be one that a saved order has.
void OpenKlient(VdbEngine& e, int32_t cols = 0)
{
    const QString path = KlientPath();
    const VdbStatus st = cols > 0 ? e.OpenVDBColumns(path, cols) : e.OpenVDB(path);
    // A missing file is an ordinary state, no order saved yet, and is not told.
    if (st == VdbStatus::Ok || st == VdbStatus::NotFound || Orders().damagedKlientTold)
        return;
    // Set before the message, so that another open while it is on show does not tell the same
    // again.
    Orders().damagedKlientTold = true;
    Tell(QStringLiteral("Файл сохранённых заказов не удалось прочитать:\r\n%1\r\n"
                        "Номера новых заказов могут совпасть с номерами сохранённых. "
                        "Файл оставлен как есть.")
             .arg(ShownPath()));
}

// The cells of a saved order row up to its "<End Data>", or up to its last written cell
// when the marker is missing: nothing past the row is ever read.
QStringList SavedLines(const QStringList& orderRow)
{
    qsizetype end = orderRow.size();
    while (end > 0 && orderRow[end - 1].isEmpty())
        --end;
    QStringList cells;
    // Cell 0 is the mark and each grid row takes four cells: the title row 1 to 4, the column
    // titles 5 to 8, so the first order line starts at 9.
    for (qsizetype j = 9; j < end; ++j) {
        if (orderRow[j] == kEndData)
            break;
        cells.push_back(orderRow[j]);
    }
    return cells;
}

} // namespace

void ClearKlientFields()
{
    Main* m = App().main;
    if (!m)
        return;
    for (QLineEdit* t : KlientFields(*m))
        if (t)
            t->clear();
    if (m->Text10)
        m->Text10->clear();
}

// The order matters: field i, for the first eight, is filled from cell 3 + 2 * i of a client row.
// Text9 comes last because it joins two cells, date and time.
std::array<QLineEdit*, 9> KlientFields(Main& m)
{
    return {m.Text1, m.Text2, m.Text3, m.Text4, m.Text5, m.Text6, m.Text7, m.Text8, m.Text9};
}

// Drops as many characters as kTitle has without comparing them: "Заказ №12" loses seven and gives
// 12. The range check also makes the result fit as an index into GetZakazNumber's table.
std::optional<int> SavedOrderNumber(const QString& title)
{
    if (title.size() < kTitle.size())
        return std::nullopt;
    const auto n = RoundInt16(LeadingNumber(title.mid(kTitle.size())));
    if (!n || *n < 0 || *n > kMaxOrderNumber)
        return std::nullopt;
    return *n;
}

// Marks each number found in the order rows, then takes the first gap: with 1, 2 and 4 saved the
// answer is "3". The number of a deleted order is therefore given out again, and duplicates merely
// set the same mark twice.
QString GetZakazNumber()
{
    std::vector<char> used(kMaxOrderNumber + 1, 0);
    VdbEngine e;
    // Two columns are enough: the mark, and the order title that OrderRowOf puts in cell 1.
    OpenKlient(e, 2);
    for (int32_t i = 1; i < e.maxRow(); ++i) {
        const QStringList& row = e.rowCells(i);
        if (row.value(0) != kOrderMark)
            continue;
        if (const auto n = SavedOrderNumber(row.value(1)))
            used[size_t(*n)] = 1;
    }
    e.CloseVDB();
    for (int n = 1; n <= kMaxOrderNumber; ++n)
        if (!used[size_t(n)])
            return QString::number(n);
    return QString();
}

QStringList KlientKeys()
{
    VdbEngine e;
    OpenKlient(e, 2);
    QStringList keys;
    for (int32_t i = 0; i < e.maxRow(); ++i) {
        const QStringList& row = e.rowCells(i);
        if (row.value(0) == kClientMark)
            keys.push_back(row.value(1));
    }
    e.CloseVDB();
    return SortedRussian(keys);
}

// Sorts pairs of sort key and index, so each text is analysed once and not at every comparison.
// The stable sort leaves texts that compare equal in the order they came.
QStringList SortedRussian(const QStringList& texts)
{
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    std::vector<std::pair<QCollatorSortKey, qsizetype>> order;
    order.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        order.emplace_back(collator.sortKey(texts[i]), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    QStringList sorted;
    sorted.reserve(texts.size());
    for (const auto& o : order)
        sorted.push_back(texts[o.second]);
    return sorted;
}

void SetKlientList(const QStringList& keys)
{
    // Stored before the window is looked at: FindKlient searches this copy, not the box's items,
    // so the two must hold the same list.
    Orders().klientItems = keys;
    Main* m = App().main;
    if (!m || !m->Combo3)
        return;
    m->Combo3->clear();
    m->Combo3->addItems(keys);
    // Qt selects the first item when an empty box is filled; this takes the selection back.
    m->Combo3->setCurrentIndex(-1);
    m->Combo3->clearEditText();
}

// Empties Combo3's text too, so a caller that wants a key on show sets it again afterwards.
void LoadKlientList() { SetKlientList(KlientKeys()); }

// Name N, title "Заказ №3" and date D give "N    [Заказ №3 от D]". The name stands first, which is
// what lets the search complete a key from the beginning of a client's name.
QString KlientKeyOf(const QString& name, const QString& title, const QString& date)
{
    return name + QStringLiteral("    [") + title + QStringLiteral(" от ") + date + QStringLiteral("]");
}

// After the mark and the key come pairs of label and value, so value i lies in cell 3 + 2 * i: the
// name in 3, the note in 19, the date in 21, the time in 23.
QStringList ClientRowOf(const QString& key, const std::array<QString, 11>& k)
{
    static const char* const labels[11] = {"Клиент", "Адрес", "Тел.", "Р/с",  "Кор. счет", "Банк",
                                           "ИНН",    "БИК",   "Прим.", "Дата", "Время"};
    QStringList row{kClientMark, key};
    for (int i = 0; i < 11; ++i)
        row << QString::fromUtf8(labels[i]) << k[size_t(i)];
    return row;
}

QStringList OrderRowOf(const std::vector<std::array<QString, 4>>& gridRows)
{
    QStringList row{kOrderMark};
    row.reserve(qsizetype(gridRows.size()) * 4 + 2);
    for (const auto& cells : gridRows)
        for (const QString& c : cells)
            row << c;
    row << kEndData;
    return row;
}

// The mark and the end marker take two cells and each grid row four: a grid of 5 rows needs 22
// columns.
int32_t MaxSavedGridRows() { return (kVdbMaxColumns - 2) / 4; }

// Expects NewKlient to be filled beforehand. The length and the state of the file are checked
// before anything is written, and each refusal is told except the one for a missing window or
// grid.
bool SaveKlientZakaz()
{
    Main* m = App().main;
    if (!m || !m->FlexZakaz)
        return false;
    const FlexGrid& g = *m->FlexZakaz;
    const int rows = g.Rows();
    if (rows > MaxSavedGridRows()) {
        // Four grid rows are not order lines (title, column titles, blank row, totals), so a grid
        // of 10 rows is reported as 6 lines.
        Tell(QStringLiteral("Заказ слишком длинный для сохранения: в одной записи помещается "
                            "не больше %1 строк заказа, а в этом %2.\r\nЗаказ не сохранён.")
                 .arg(MaxSavedGridRows() - 4)
                 .arg(rows - 4));
        return false;
    }
    std::vector<std::array<QString, 4>> cells(static_cast<size_t>(rows));
    // Column 0, the position, is not saved; LoadKlientZakaz numbers the lines anew.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            cells[size_t(r)][size_t(c)] = g.TextMatrix(r, c + 1);
    const auto& k = Orders().NewKlient;
    const QString key = KlientKeyOf(k[0], g.TextMatrix(0, ColName), k[9]);

    // A quick look first: whether the file is a record file, and whether it has its header
    // row (a new or emptied file gets it, so that saved pairs start at row 1).
    VdbEngine look;
    const VdbStatus opened = look.OpenVDBColumns(KlientPath(), 1);
    const bool empty = look.maxRow() == 0;
    look.CloseVDB();
    if (opened != VdbStatus::Ok && opened != VdbStatus::NotFound) {
        Tell(QStringLiteral("Файл сохранённых заказов не удалось прочитать:\r\n%1\r\n"
                            "Заказ не сохранён, файл оставлен как есть.")
                 .arg(ShownPath()));
        return false;
    }
    QVector<QStringList> pair;
    if (empty)
        pair.push_back({kHeaderRow});
    pair.push_back(ClientRowOf(key, k));
    pair.push_back(OrderRowOf(cells));
    // One transaction that only appends: the pair is in the file whole, or not at all, and
    // the saved orders already there are not written again.
    VdbStatus written = VdbStatus::NotFound;
    if (opened == VdbStatus::Ok)
        written = AppendVdbRows(KlientPath(), pair);
    // Reached when there is no file to append to, `written` having kept its first value, or when
    // the append itself finds none. The rows then go in through the engine, each at the current
    // end, and count as stored only if CloseVDB reports Ok.
    if (written == VdbStatus::NotFound) {
        VdbEngine e;
        e.OpenVDB(KlientPath());
        bool ok = true;
        for (const QStringList& row : pair) {
            const int32_t at = e.maxRow();
            ok = ok && e.AddRow(at) == VdbStatus::Ok && e.setRow(at, row) == VdbStatus::Ok;
        }
        written = ok ? e.CloseVDB() : VdbStatus::IoError;
    }
    if (written != VdbStatus::Ok) {
        Tell(QStringLiteral("Не удалось записать файл сохранённых заказов:\r\n%1\r\n"
                            "Заказ не сохранён.")
                 .arg(ShownPath()));
        return false;
    }
    // The reload empties the box, so the key last looked up is put back. The new pair's key is in
    // the list but does not become the current one.
    LoadKlientList();
    if (m->Combo3)
        m->Combo3->setEditText(KlientKey());
    return true;
}

// The first client row with the key wins when several share it. If none has it, the client fields
// end up empty while the order grid and its header stay as they were.
void LoadKlientZakaz(const QString& key)
{
    Main* m = App().main;
    if (!m)
        return;
    // Timers and the mailbox wait while the file is open.
    LongOperation operation;
    VdbEngine e;
    OpenKlient(e);
    int32_t p = -1;
    for (int32_t i = 1; i < e.maxRow(); ++i) {
        const QStringList& row = e.rowCells(i);
        if (row.value(0) == kClientMark && row.value(1) == key) {
            p = i;
            break;
        }
    }
    ClearKlientFields();
    YieldOnce();
    if (p < 0)
        return;

    const QStringList client = e.rowCells(p);
    const QStringList& next = e.rowCells(p + 1);
    // A client row without its order row shows no lines of someone else's order.
    const QStringList order = next.value(0) == kOrderMark ? next : QStringList();
    const auto fields = KlientFields(*m);
    for (int i = 0; i < 8; ++i)
        if (fields[size_t(i)])
            fields[size_t(i)]->setText(client.value(3 + 2 * i));
    if (m->Text10)
        m->Text10->setPlainText(client.value(19));
    if (m->Text9)
        m->Text9->setText(QStringLiteral("Дата - ") + client.value(21) +
                          QStringLiteral("      Время - ") + client.value(23));

    if (m->PicZakaz)
        m->PicZakaz->Cls();
    if (m->FlexZakaz) {
        // Cuts the grid to the title and column title rows, so no line of the order shown before
        // remains.
        m->FlexZakaz->setRows(2);
        m->FlexZakaz->setCols(ColCount);
    }
    YieldOnce();
    // The header call is given just a position, so the date has to be in the shared state before
    // it.
    ZakazDate() = client.value(21);
    DrawZakazHeader(kDateTopEdit);
    InitZakazGrid(order.value(1));
    if (!m->FlexZakaz)
        return;
    FlexGrid& g = *m->FlexZakaz;
    const QStringList cells = SavedLines(order);
    // The last grid row in use, 1 being the column titles. Twelve cells give j = 0, 4, 8 and fill
    // rows 2, 3 and 4; the first line gets position 2 - 1 = 1.
    int k = 1;
    for (qsizetype j = 0; j < cells.size(); j += 4) {
        ++k;
        g.setRows(k + 1);
        const QString name = cells[j];
        FormatOrderLine(g, k, kWhite);
        // The blank row and the totals row carry no position number.
        const bool line = !name.isEmpty() && name != kTotal;
        g.setRowTexts(k, {line ? QString::number(k - 1) : QString(), name, cells.value(j + 1),
                          cells.value(j + 2), cells.value(j + 3)});
        YieldOnce();
    }
    // The totals row was saved last, so it is the last one loaded; with no cells at all there is
    // nothing to format.
    if (k > 1)
        FormatOrderTotals(g, k);
}

// True also when the operator declines or no row has the key: false stands for a failed write
// alone. One pair goes per call, even if others share its key.
bool DeleteKlientZakaz()
{
    Main* m = App().main;
    if (!m)
        return true;
    if (MsgBox(QStringLiteral("Удалить текущую запись клиента!"), vbYesNo | vbDefaultButton1,
               kAttention) != vbYes)
        return true;
    ShowUpdate();
    YieldOnce();
    bool ok = true;
    {
        // The inner block ends the long operation and lets go of the engine before the wait window
        // closes and a failure is told.
        LongOperation operation;
        VdbEngine e;
        OpenKlient(e);
        const QString key = KlientKey();
        for (int32_t i = 1; i < e.maxRow(); ++i) {
            const QStringList& row = e.rowCells(i);
            if (row.value(0) != kClientMark || row.value(1) != key) {
                YieldOnce();
                continue;
            }
            // The order row goes with its client row, and only it: a client row left
            // without one takes no other client's row with it.
            ok = e.DeleteRow(i) == VdbStatus::Ok;
            // The rows below move up after a removal, so the same index now holds what followed
            // the client row.
            if (ok && e.rowCells(i).value(0) == kOrderMark)
                ok = e.DeleteRow(i) == VdbStatus::Ok;
            ok = ok && e.CloseVDB() == VdbStatus::Ok;
            // On failure the key, the fields and the list are kept, as the record is still to be
            // considered saved.
            if (!ok)
                break;
            if (m->Combo3) {
                m->Combo3->clear();
                m->Combo3->clearEditText();
            }
            ClearKlientFields();
            KlientKey().clear();
            YieldOnce();
            LoadKlientList();
            ViewZakaz();
            break;
        }
    }
    HideUpdate();
    if (!ok)
        Tell(QStringLiteral("Не удалось записать файл сохранённых заказов:\r\n%1\r\n"
                            "Запись клиента не удалена.")
                 .arg(ShownPath()));
    return ok;
}

int FindKlientIndex(const QStringList& items, const QString& typed)
{
    // Every text begins with the empty one, so without this an empty box would complete to the
    // first client.
    if (typed.isEmpty())
        return -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].startsWith(typed, Qt::CaseInsensitive))
            return int(i);
    return -1;
}

void FindKlient(const QString& typed)
{
    Main* m = App().main;
    if (!m || !m->Combo3)
        return;
    const QStringList& items = Orders().klientItems;
    const int i = FindKlientIndex(items, typed);
    if (i < 0)
        return;
    const QString& item = items[i];
    m->Combo3->setEditText(item);
    // Selects the part the operator did not type, so the next character replaces it: 2 typed
    // characters of a 30-character key leave 28 selected from position 2.
    if (QLineEdit* edit = m->Combo3->lineEdit())
        edit->setSelection(int(typed.size()), int(item.size() - typed.size()));
}

void ResetKlient()
{
    KlientKey().clear();
    ClearKlientFields();
    if (Main* m = App().main; m && m->Combo3) {
        m->Combo3->clear();
        m->Combo3->clearEditText();
    }
    LoadKlientList();
}

} // namespace vendaro
