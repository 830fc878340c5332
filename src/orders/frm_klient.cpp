/*
 * Lets the user enter a client or pick one from the client directory, and hands the entry to the
 * current order. The directory is a table whose cells 0 .. 7 hold a client's card and whose cell 9
 * holds a note. LoadPrim fills the two lists from it, a choice copies a card or a note into the
 * fields, and "Добавить" puts the fields into Orders().NewKlient before SavePrim writes them back
 * to the directory. The notes form a list of their own: a note need not belong to the client in
 * its row.
 */
#include "orders/frm_klient.h"

#include "orders/internal.h"
#include "orders/orders.h"
#include "platform/dialogs.h"
#include "platform/vdb.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/paths.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vendaro {

namespace {

constexpr int kNameCol = 0;
constexpr int kNoteCol = 9;

QString PrimPath() { return AppPath() + paths::kPrimFile; }

void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// NoInsert keeps typed text out of the list. Saving reads the text fields, so what is typed here
// is not saved by itself.
QComboBox* ListBox(QWidget* owner, const char* name, int top)
{
    auto* box = new QComboBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(20);
    FieldLook(box, 8.25);
    Place(box, 1560, top, 6375, 315);
    return box;
}

// A row of the directory as cells 0 .. 9 at least.
QStringList Widened(const QStringList& row)
{
    QStringList cells = row;
    if (cells.size() < kNoteCol + 1)
        cells.resize(kNoteCol + 1);
    return cells;
}

} // namespace

frmKlient::frmKlient(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmKlient"));
    setWindowTitle(QStringLiteral(" Новый Клиент"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The designed width less the frame; high enough for the buttons' row.
    setFixedSize(Px(8070 - 120), Px(5400 + 375 + 120));
    setModal(true);

    auto label = [this](const char* text, int top) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setFont(BoldFont(9.75));
        Place(l, 120, top, 1440, 315);
    };
    label("Поиск", 240);
    Combo1 = ListBox(this, "Combo1", 240);
    // The order is that of the directory's cells: field i is read from and written to cell i, so
    // the captions cannot be rearranged alone.
    const char* const captions[8] = {"Клиент", "Адрес", "Тел.", "Р/с", "Кор. счет", "Банк", "ИНН", "БИК"};
    for (int i = 0; i < 8; ++i) {
        const int top = 720 + 360 * i;
        label(captions[i], top);
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        FieldLook(t, 8.25);
        Place(t, 1560, top, 6375, 345);
        Text[size_t(i)] = t;
    }
    Combo2 = ListBox(this, "Combo2", 3840);
    label("Примеч.", 4440);
    Text9 = new QPlainTextEdit(this);
    Text9->setObjectName(QStringLiteral("Text9"));
    Text9->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FieldLook(Text9, 9.75);
    Place(Text9, 1560, 4200, 6375, 1005);

    Command1 = new QPushButton(QStringLiteral("Добавить"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(BoldFont(9.75));
    Place(Command1, 4560, 5400, 1575, 375);
    Command2 = new QPushButton(QStringLiteral("Отмена"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(BoldFont(9.75));
    Place(Command2, 6360, 5400, 1575, 375);

    // Only a click on "Добавить" saves: Enter in a field presses no button.
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(Command1, &QPushButton::clicked, this, &frmKlient::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmKlient::Command2_Click);
    connect(Combo1, &QComboBox::activated, this, &frmKlient::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &frmKlient::Combo2_Click);

    if (owner)
        move(owner->geometry().center() - rect().center());
    LoadPrim();
}

// Gathers the names and notes that are not empty, each from its own column, so the two lists may
// differ in length.
void frmKlient::LoadPrim()
{
    Combo1->clear();
    Combo2->clear();
    VdbEngine e;
    e.OpenVDB(PrimPath());
    QStringList names, notes;
    for (int32_t r = 0; r < e.maxRow(); ++r) {
        const QStringList& row = e.rowCells(r);
        if (!row.value(kNameCol).isEmpty())
            names << row.value(kNameCol);
        if (!row.value(kNoteCol).isEmpty())
            notes << row.value(kNoteCol);
        YieldOnce();
    }
    e.CloseVDB();
    Combo1->addItems(SortedRussian(names));
    Combo2->addItems(SortedRussian(notes));
    // The prompts are set after the items, because adding items to an empty box makes the first
    // one current and would replace the text.
    Combo1->setEditText(QStringLiteral("Выбор клиента"));
    Combo2->setEditText(QStringLiteral("Выбор примеч."));
}

// Fills the eight card fields from the row whose name equals curKlient exactly. The search runs to
// the end, so of several rows with the name the last one stays in the fields; without a match they
// keep their text.
void frmKlient::viewKlient(const QString& curKlient)
{
    VdbEngine e;
    e.OpenVDB(PrimPath());
    for (int32_t r = 0; r < e.maxRow(); ++r) {
        const QStringList& row = e.rowCells(r);
        if (row.value(kNameCol) == curKlient)
            for (int i = 0; i < 8; ++i)
                Text[size_t(i)]->setText(row.value(i));
        YieldOnce();
    }
    e.CloseVDB();
}

// Places the card and the note separately, so they may land in different rows: with a free name in
// row 2 and a free note cell in row 5, each goes to its own. What finds no place goes into one new
// row at the end. True also when there was nothing to save.
bool frmKlient::SavePrim()
{
    VdbEngine e;
    const VdbStatus opened = e.OpenVDB(PrimPath());
    QStringList card;
    for (QLineEdit* t : Text)
        card << t->text();
    const QString note = Text9->toPlainText();
    // A card without a name is not saved, whatever its other fields hold.
    bool cardPending = !card[0].isEmpty();
    bool notePending = !note.isEmpty();
    if (!cardPending && !notePending)
        return true;
    // A missing directory is no error here. After any other failure nothing is written, so a file
    // that could not be read is not replaced.
    if (opened != VdbStatus::Ok && opened != VdbStatus::NotFound) {
        MsgBox(QStringLiteral("Справочник клиентов не удалось прочитать:\r\n%1\r\n"
                              "Карточка и примечание не сохранены, файл оставлен как есть.")
                   .arg(QFileInfo(PrimPath()).absoluteFilePath()),
               vbExclamation, QStringLiteral("Внимание"));
        return false;
    }
    bool ok = true;
    for (int32_t r = 0; r < e.maxRow() && ok; ++r) {
        QStringList row = Widened(e.rowCells(r));
        bool changed = false;
        // The first row with the same name or with no name takes the card, replacing all eight
        // cells. Cell 8 and the note stay as they were.
        if (cardPending && (row[kNameCol] == card[0] || row[kNameCol].isEmpty())) {
            for (int i = 0; i < 8; ++i)
                row[i] = card[i];
            cardPending = false;
            changed = true;
        }
        // Tested before the free cell below, so a note met again on the way is not stored twice.
        if (row[kNoteCol] == note)
            notePending = false;
        if (notePending && row[kNoteCol].isEmpty()) {
            row[kNoteCol] = note;
            notePending = false;
            changed = true;
        }
        if (changed)
            ok = e.setRow(r, row) == VdbStatus::Ok;
        YieldOnce();
    }
    if (ok && (cardPending || notePending)) {
        // Rows count from 0, so the old row count is the index of the new row.
        const int32_t at = e.maxRow();
        QStringList row(kNoteCol + 1);
        if (cardPending)
            for (int i = 0; i < 8; ++i)
                row[i] = card[i];
        if (notePending)
            row[kNoteCol] = note;
        ok = e.AddRow(at) == VdbStatus::Ok && e.setRow(at, row) == VdbStatus::Ok;
    }
    // Made on the first save when it is missing.
    if (!ok || e.CloseVDB() != VdbStatus::Ok) {
        MsgBox(QStringLiteral("Не удалось записать справочник клиентов:\r\n%1\r\n"
                              "Карточка и примечание не сохранены.")
                   .arg(QFileInfo(PrimPath()).absoluteFilePath()),
               vbExclamation, QStringLiteral("Внимание"));
        return false;
    }
    return true;
}

void frmKlient::Combo1_Click(int index)
{
    if (index >= 0)
        viewKlient(Combo1->itemText(index));
}

void frmKlient::Combo2_Click(int index)
{
    if (index >= 0)
        Text9->setPlainText(Combo2->itemText(index));
}

// The order's entry takes the card in 0 .. 7, the note in 8, the order date in 9 and the present
// time in 10. It is filled before the directory is written, and the dialog is accepted even when
// SavePrim has reported a failure, so the order still gets the client.
void frmKlient::Command1_Click()
{
    auto& k = Orders().NewKlient;
    for (int i = 0; i < 8; ++i)
        k[size_t(i)] = Text[size_t(i)]->text();
    k[8] = Text9->toPlainText();
    const QDate date = ParseShortDate(ZakazDate());
    // A date that cannot be parsed is passed on as it was typed.
    k[9] = date.isValid() ? ShortDate(date) : ZakazDate();
    k[10] = ProgramLocale().toString(QTime::currentTime(), QLocale::LongFormat);
    SavePrim();
    accept();
}

void frmKlient::Command2_Click() { reject(); }

// SaveKlientZakaz runs between ShowUpdate and HideUpdate; a return added between them would have
// to call HideUpdate too.
void AddKlientZakaz()
{
    YieldOnce();
    ShowUpdate();
    YieldOnce();
    SaveKlientZakaz();
    HideUpdate();
}

} // namespace vendaro
