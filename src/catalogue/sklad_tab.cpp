/*
 * Builds the warehouse tab and carries out what its buttons ask for: reload, save, date, posting
 * to the sales book and editing the warehouse file in an outside program. The widgets are kept in
 * fields of Main, and the clicks reach the free functions through Main's slots. The grid is the
 * working copy, so an outside edit runs in a fixed order: the grid is saved, the file's digest is
 * remembered, cell editing is locked and the program is started. When the program ends, a changed
 * digest brings a reload, and only then is the lock lifted.
 */
#include "catalogue/sklad_tab.h"

#include "catalogue/book.h"
#include "catalogue/sklad.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/process.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "shell/busy.h"
#include "shell/cell_editor.h"
#include "shell/files.h"
#include "shell/frm_cal.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace vendaro {

namespace {

constexpr auto T = Main::TabSklad;

// All buttons made here share one row, at top 6480 with height 375, so a caller gives only the
// left edge and the width.
QPushButton* Button(Main& m, const char* name, const QString& caption, int left, int width)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(BoldFont(9.75));
    m.placeOnTab(T, b, left, 6480, width, 375);
    return b;
}

// Starts from the widget's own palette, so every role except Base and Text keeps its colour.
void WhiteBox(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    w->setPalette(pal);
}

} // namespace

// The widgets come before the connections and the cell editor, which use the pointers stored in
// Main.
void BuildSkladTab(Main& m)
{
    m.Label9 = m.addLabel(T, QStringLiteral("Категория товара"), 2520, 840, 2175, 255);
    m.Label9->setObjectName(QStringLiteral("Label9"));
    m.Label9->setAlignment(Qt::AlignCenter);
    m.Label9->setFont(BoldFont(9.75));

    m.Combo4 = new QComboBox;
    m.Combo4->setObjectName(QStringLiteral("Combo4"));
    WhiteBox(m.Combo4);
    m.placeOnTab(T, m.Combo4, 4680, 840, 3135, 315);

    m.FlexSklad = new FlexGrid;
    m.FlexSklad->setObjectName(QStringLiteral("FlexSklad"));
    // ColCount is 9, columns 0 to 8. The opening balance, column 9, is therefore not in the grid
    // and stays in the file alone.
    m.FlexSklad->setCols(sklad::ColCount);
    m.FlexSklad->setRows(3);
    // The two fixed rows are the block heading and the column titles, so the first scrolling row
    // is 2, which must stay equal to kFirstDataRow.
    m.FlexSklad->setFixedRows(2);
    m.FlexSklad->setFixedCols(0);
    m.FlexSklad->setFontName(QStringLiteral("Arial"));
    m.FlexSklad->setFontSize(9);
    m.placeOnTab(T, m.FlexSklad, 120, 1320, 11535, 4935);

    m.Command8 = Button(m, "Command8", QStringLiteral("Обновить"), 120, 1575);
    m.Command9 = Button(m, "Command9", QStringLiteral("Сохранить"), 1800, 1575);
    m.Command7 = Button(m, "Command7", QStringLiteral("Изменить"), 3480, 1455);
    m.Command22 = Button(m, "Command22", QStringLiteral("Журнал"), 6960, 1455);
    m.Command10 = Button(m, "Command10", QStringLiteral("Добавить"), 8520, 1455);
    m.Command15 = Button(m, "Command15", QStringLiteral("Дата"), 10080, 1455);

    m.Label48 = m.addLabel(T, QStringLiteral("Товаров на сумму:"), 8520, 6990, 1815, 255);
    m.Label48->setObjectName(QStringLiteral("Label48"));
    m.Label48->setFont(BoldFont(8.25));

    m.Text16 = new QLineEdit;
    m.Text16->setObjectName(QStringLiteral("Text16"));
    m.Text16->setReadOnly(true);
    m.Text16->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m.Text16->setFont(BoldFont(8.25));
    WhiteBox(m.Text16);
    m.placeOnTab(T, m.Text16, 10320, 6960, 1335, 285);

    QObject::connect(m.Command8, &QPushButton::clicked, &m, &Main::Command8_Click);
    QObject::connect(m.Command9, &QPushButton::clicked, &m, &Main::Command9_Click);
    QObject::connect(m.Command7, &QPushButton::clicked, &m, &Main::Command7_Click);
    QObject::connect(m.Command22, &QPushButton::clicked, &m, &Main::Command22_Click);
    QObject::connect(m.Command15, &QPushButton::clicked, &m, &Main::Command15_Click);
    // Only the operator's choice moves the grid, not the filling of the list.
    QObject::connect(m.Combo4, &QComboBox::activated, &m, [&m](int) { m.Combo4_Click(); });

    AttachCellEditor(m, celledit::kSklad, *m.FlexSklad);
    m.setWheelGrid(T, m.FlexSklad);
}

QString SaveFailedText()
{
    return QStringLiteral("Не удалось записать файл склада:\r\n%1").arg(QFileInfo(SkladPath()).absoluteFilePath());
}

// Returns the text it has shown, so that the mailbox command for saving can report the same
// failure to its caller.
QString TellSaveFailed()
{
    HideUpdate();
    const QString text = SaveFailedText() + QStringLiteral("\r\nДанные склада остались только в таблице.");
    MsgBox(text, vbExclamation, skladtab::kTitle);
    return text;
}

bool SaveSkladOrTell()
{
    if (SaveSklad())
        return true;
    TellSaveFailed();
    return false;
}

// Repeats until the save succeeds or the operator declines. The update notice is taken down for
// the question and put back before the next attempt, with one yield so that it can appear.
void SaveSkladAtExit()
{
    while (!SaveSklad()) {
        HideUpdate();
        const MsgBoxResult answer =
            MsgBox(SaveFailedText() +
                       QStringLiteral("\r\nПовторить попытку? При отказе программа закроется, "
                                      "а изменения склада будут потеряны."),
                   vbRetryCancel | vbExclamation, skladtab::kTitle);
        if (answer != vbRetry)
            return;
        ShowUpdate();
        YieldOnce();
    }
}

// With movements in the grid the date cell is left alone here and posting is offered instead.
// Without them the date becomes today's and is saved at once.
void SkladDatePrompt()
{
    if (SkladHasMovements()) {
        if (AskPosting())
            AddBook();
        return;
    }
    SetSkladToday();
    SaveSkladOrTell();
}

// A configured program wins over the search and is returned without a check that it exists; an
// empty result means that none was found.
QString SkladEditorProgram()
{
    const QString configured =
        GetSetting(kAppName, kSectionSetting, skladtab::kEditorSetting).trimmed();
    if (!configured.isEmpty())
        return configured;
    return FindProgram(skladtab::kDefaultEditor);
}

namespace {

struct SkladEditorState {
    QByteArray saved;  // the file as the save before the editor left it
};
SkladEditorState& EditorState() { return App().state<SkladEditorState>(); }

// An unreadable file gives an empty array, which differs from any real digest, so a file that was
// readable before the edit then counts as changed.
QByteArray FileDigest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// The editor has ended: what it wrote into the file comes into the grid, and the grid takes
// edits again.
void SkladEditorEnded(QPointer<Main> owner)
{
    // The window may have been destroyed or replaced while the editor was open.
    if (!owner || App().main != owner)
        return;
    // Not inside another operation's turns of the message loop, nor under an open dialog:
    // once it is over.
    if (LongOperationRunning() || ModalDialogRunning()) {
        // The window is the timer's context object, so a pending retry is dropped with it. Each
        // retry repeats all the checks.
        QTimer::singleShot(50, owner, [owner] { SkladEditorEnded(owner); });
        return;
    }
    // The reload precedes the unlocking, so no cell edit starts on rows that are about to be
    // replaced. With an equal digest the grid is kept as it is.
    if (FileDigest(SkladPath()) != EditorState().saved)
        owner->Command8_Click();
    SetCellEditLocked(celledit::kSklad, false);
}

} // namespace

// The window is locked around the save and unlocked before a failure is reported.
bool SaveSkladAsButton()
{
    LockMain();
    ShowUpdate();
    YieldOnce();
    const bool saved = SaveSklad();
    HideUpdate();
    UnlockMain();
    YieldOnce();
    if (!saved)
        TellSaveFailed();
    return saved;
}

// The cell edit lock is the only record of a running editor, so whatever clears it also permits a
// second start.
bool SkladEditorRunning() { return CellEditLocked(celledit::kSklad); }

bool OpenSkladEditor()
{
    // The grid is locked already; the one editor has the file.
    if (SkladEditorRunning())
        return false;
    // Looked up before the save, so a missing program leaves the file untouched.
    const QString program = SkladEditorProgram();
    if (program.isEmpty()) {
        MsgBox(QStringLiteral("Не найден редактор файла склада.\r\nУстановите sqlitebrowser "
                              "или укажите программу в настройке \"%1\".")
                   .arg(skladtab::kEditorSetting),
               vbExclamation, skladtab::kTitle);
        return false;
    }
    // The editor gets the grid as it stands; the grid, what the editor leaves. A save that
    // went through leaves the file in place.
    if (!SaveSkladAsButton())
        return false;
    const QString file = QFileInfo(SkladPath()).absoluteFilePath();
    // Taken after the save and before the start; otherwise the program's own save would count as
    // an outside change.
    EditorState().saved = FileDigest(file);
    // Set before the start, so that the end handler can only run after it; a failed start takes it
    // back.
    SetCellEditLocked(celledit::kSklad, true);
    // The path is one argument of its own: no shell sees it.
    const QPointer<Main> owner = App().main;
    if (!StartWatched(program, {file}, [owner] { SkladEditorEnded(owner); })) {
        SetCellEditLocked(celledit::kSklad, false);
        MsgBox(QStringLiteral("Не удалось запустить редактор файла склада:\r\n%1").arg(program),
               vbExclamation, skladtab::kTitle);
        return false;
    }
    // True means that the editor has started, not that it has finished.
    return true;
}

void Main::Command7_Click() { OpenSkladEditor(); }

// Also run when the outside editor has changed the file. ReloadSklad yields to the message loop,
// hence the lock on the window around it.
void Main::Command8_Click()
{
    LockMain();
    ShowUpdate();
    ReloadSklad();
    HideUpdate();
    UnlockMain();
    YieldOnce();
}

void Main::Command9_Click() { SaveSkladAsButton(); }

// Changes only the date cell of the grid; the file receives the date with the next save.
void Main::Command15_Click() { SetSkladDate(GetCalendar()); }

void Main::Command22_Click()
{
    if (AskPosting())
        AddBook();
}

void Main::Combo4_Click() { SelectSkladGroup(); }

} // namespace vendaro
