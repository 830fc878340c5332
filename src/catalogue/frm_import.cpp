#include "catalogue/frm_import.h"

#include "catalogue/import.h"
#include "platform/dialogs.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/busy.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vendaro {

namespace {

// A step heading: a bordered label, bold centred text on green.
QLabel* Band(QWidget* parent, const char* name, const QString& text)
{
    auto* band = new QLabel(text, parent);
    band->setObjectName(QLatin1String(name));
    band->setFont(BoldFont(9.75));
    band->setAlignment(Qt::AlignCenter);
    band->setFrameShape(QFrame::Box);
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, ToQColor(RGB(0, 192, 0)));
    pal.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(pal);
    return band;
}

void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

} // namespace

frmImport::frmImport(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral(" Импорт"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Px(5880), Px(3210));
    const QFont label = BoldFont(8.25);

    Label3 = Band(this, "Label3", QStringLiteral("Шаг №1  (Выбор модуля импорта)"));
    Place(Label3, 60, 60, 5760, 315);
    Label1 = new QLabel(QStringLiteral("Модуль импорта"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(label);
    Place(Label1, 120, 510, 1680, 255);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Place(Combo1, 1860, 450, 3900, 345);

    Label4 = Band(this, "Label4", QStringLiteral("Шаг №2  (Выбор файла в формате EXCEL)"));
    Place(Label4, 60, 960, 5760, 315);
    Label2 = new QLabel(QStringLiteral("Имя файла"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(label);
    Place(Label2, 120, 1410, 1680, 255);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Place(Text1, 1860, 1350, 2700, 345);
    Command2 = new QPushButton(QStringLiteral("Выбрать"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(label);
    Place(Command2, 4680, 1335, 1080, 375);

    Label5 = Band(this, "Label5", QStringLiteral("Шаг №3  (Импорт)"));
    Place(Label5, 60, 1860, 5760, 315);
    Command1 = new QPushButton(QStringLiteral("Ок"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(BoldFont(9.75));
    Place(Command1, 2220, 2400, 1440, 495);

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmImport::Form_Load()
{
    // Centred on the owner.
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    LoadImportModules();
}

void frmImport::Form_Activate() { Combo1->setFocus(); }

bool frmImport::event(QEvent* e)
{
    // Where the platform does not activate windows, the first show stands for the activation.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Form_Activate();
    return QWidget::event(e);
}

void frmImport::closeEvent(QCloseEvent* e)
{
    // A script may show a message box; the dialog that runs it must stay until it returns.
    if (running_)
        e->ignore();
    else
        QWidget::closeEvent(e);
}

void frmImport::LoadImportModules()
{
    const QString folder = AppPath() + paths::kImportScripts;
    Combo1->clear();
    // The platform's plain listing: no hidden entries, folders included.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries) {
        // A folder that can be written to has no attribute beyond "directory".
        const bool plainFolder = fi.isDir() && (fi.permissions() & QFileDevice::WriteOwner);
        if (const auto name = ImportScriptName(fi.fileName(), plainFolder))
            Combo1->addItem(*name, fi.fileName());
        YieldOnce();
    }
    Combo1->setCurrentIndex(-1);
}

void frmImport::Command2_Click()
{
    auto& st = App().state<ImportState>();
    // A cancel leaves the dialog's previous file name, which goes into the box all the same.
    const QString picked = OpenFileDialog(QStringLiteral("Обновление прайса"),
                                          QStringLiteral("Файл в формате Excel |*.xls"),
                                          st.dlgFileName);
    if (!picked.isEmpty())
        st.dlgFileName = picked;
    Text1->setText(st.dlgFileName);
}

void frmImport::Command1_Click()
{
    if (running_)
        return;
    // The script is run by the file name it was listed under: a ".KVS" script has no ".kvs"
    // twin on a file system that tells case apart.
    const int i = Combo1->currentIndex();
    const QString script = AppPath() + paths::kImportScripts
                           + (i >= 0 ? Combo1->itemData(i).toString()
                                     : Combo1->currentText() + QStringLiteral(".kvs"));
    running_ = true;
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Command1),
                       static_cast<QWidget*>(Command2)})
        w->setEnabled(false);
    const ImportResult result = RunImport(Text1->text(), script);
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Command1),
                       static_cast<QWidget*>(Command2)})
        w->setEnabled(true);
    running_ = false;

    const QString message = ImportMessage(result);
    const bool done = result.stop == ImportStop::None;
    // A finished run speaks only of the rows it skipped.
    if (!message.isEmpty())
        MsgBox(message, done ? vbInformation : vbExclamation,
               done ? QStringLiteral("Информация") : QStringLiteral("Внимание"));
    if (!done)
        return;
    YieldOnce();
    close();
}

void ShowImport()
{
    LockMain();
    auto& st = App().state<ImportState>();
    if (!st.form) {
        st.form = new frmImport(App().main);
        st.form->Form_Load();
    }
    st.form->show();
    st.form->raise();
    st.form->activateWindow();
    UnlockMain();
}

void InstallImport() { App().hooks.Import = [] { ShowImport(); }; }

} // namespace vendaro
