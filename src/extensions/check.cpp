#include "extensions/check.h"

#include "catalogue/sklad_tab.h"
#include "platform/flexgrid.h"
#include "platform/process.h"
#include "platform/textnum.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace vendaro {

namespace {

ControlState& State() { return App().state<ControlState>(); }

enum class Kind { Title, Blank, File };
struct Row {
    Kind kind;
    const char* caption;
    const char* file; // relative to the application folder, canonical case
};

// Windows names mapped to this platform: ".dll" modules are ".so", the report module is the
// ".ods" workbook; the help file, the record-file editor and the engine are resolved below.
const Row kRows[] = {
    {Kind::Title, "Базы данных", nullptr},
    {Kind::File, "Книга продаж", "baza/book.xls"},
    {Kind::File, "Прайс", "baza/Data.vdb"},
    {Kind::File, "Клиенты", "baza/klient.vdb"},
    {Kind::File, "Прочие записи", "baza/office.xls"},
    {Kind::File, "Быстрый поиск", "baza/prim.vdb"},
    {Kind::File, "Склад", "baza/Sklad.vdb"},
    {Kind::Blank, "", nullptr},
    {Kind::Title, "Модули, макросы и отчеты", nullptr},
    {Kind::File, "Криптография файлов", "baza/macros/ActiveX/vaultcrypt.so"},
    {Kind::File, "Просмотр заказов (посланных по почте)", "baza/macros/ActiveX/postview.so"},
    {Kind::File, "Запуск калькулятора (Kelvo)", "baza/macros/Kelvo/calc.kvs"},
    // There is no registrar on this platform: the row stays "No".
    {Kind::File, "Регистратор", "baza/macros/ActiveX/regsvr32.exe"},
    {Kind::File, "Запуск калькулятора (VBA)", "baza/macros/Vba/calc.ods"},
    {Kind::Blank, "", nullptr},
    {Kind::Title, "Импорт прайсов", nullptr},
    {Kind::File, "Default", "baza/macros/import/import_Default.kvs"},
    {Kind::File, "NIX", "baza/macros/import/import_NIX.kvs"},
    {Kind::File, "OLDI", "baza/macros/import/import_OLDI.kvs"},
    {Kind::Blank, "", nullptr},
    {Kind::Title, "Системные файлы", nullptr},
    {Kind::File, "delay.avi", "baza/ris/delay.avi"},
    {Kind::File, "logo.gif", "baza/ris/logo.gif"},
    {Kind::File, "help.hlp", nullptr},
    {Kind::File, "vdbeditor.exe", nullptr},
    {Kind::File, "kelvo.dll", nullptr},
    {Kind::File, "kelvo sdk_help", "baza/macros/Kelvo/system/help.doc"},
    {Kind::Blank, "", nullptr},
    {Kind::Title, "Документы", nullptr},
    {Kind::File, "Гарантийный талон", "baza/print/garant.xls"},
    {Kind::File, "Платежное поручение", "baza/print/platpor.xls"},
    {Kind::File, "Приходный ордер", "baza/print/prixodorder.xls"},
    {Kind::File, "Расходный ордер", "baza/print/rasxodorder.xls"},
    {Kind::File, "Доверенность", "baza/print/doveren.xls"},
    {Kind::File, "Счет-фактура", "baza/print/schet_factura.xls"},
    {Kind::File, "Счет", "baza/print/schet.xls"},
    {Kind::File, "Накладная", "baza/print/naklad.xls"},
    {Kind::File, "Договор", "baza/print/dogovor.xls"},
    {Kind::File, "Прайс-лист", "baza/print/price.xls"},
    {Kind::File, "Ценник", "baza/print/cennic.xls"},
    {Kind::File, "Заказ (печать)", "baza/print/zakaz.xls"},
};

// The outside record-file editor: the program of the "VdbEditor" setting (or the default
// editor) as found on PATH; a name that is not found stays unresolved.
QString EditorPath()
{
    const QString program = SplitCommand(SkladEditorProgram()).program;
    if (program.contains('/'))
        return program;
    const QString found = FindProgram(program);
    return found.isEmpty() ? AppPath() + QStringLiteral("vdbeditor") : found;
}

QString ResolvedPath(int index, const Row& row)
{
    if (row.file)
        return AppPath() + QString::fromUtf8(row.file);
    switch (index) {
    case 23:
        return AppPath() + paths::kHelp;
    case 24:
        return EditorPath();
    case 25:
        // The macro engine is built into the program.
        return QCoreApplication::applicationFilePath();
    default:
        return QString();
    }
}

// The missing mark (PicIco2): a red cross, drawn like the mark picture of PicIco1.
QPixmap MissingMarkPicture()
{
    const QSize size = MarkPicture().size();
    QPixmap pm(size.isEmpty() ? QSize(16, 16) : size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(210, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    const QRectF r = QRectF(pm.rect()).adjusted(3.5, 3.5, -3.5, -3.5);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    return pm;
}

} // namespace

QPixmap PresentMark() { return MarkPicture(); }

QPixmap MissingMark()
{
    QPixmap& pm = State().missingMark;
    if (pm.isNull())
        pm = MissingMarkPicture();
    return pm;
}

std::vector<ControlEntry> ControlEntries()
{
    std::vector<ControlEntry> out;
    out.reserve(std::size(kRows));
    int index = 0;
    for (const Row& row : kRows) {
        ControlEntry e;
        e.caption = QString::fromUtf8(row.caption);
        if (row.kind == Kind::File)
            e.path = ResolvedPath(index, row);
        out.push_back(e);
        ++index;
    }
    return out;
}

void AddControlRow(const QString& caption, const QString& path)
{
    Main* m = App().main;
    if (!m || !m->FlexControl)
        return;
    FlexGrid* g = m->FlexControl;
    int16_t& row = State().ControlRow;
    ++row;
    // In front of the reset's one row, which stays below the list as an empty last row.
    g->AddItem(caption, row);
    g->setRow(row);
    g->setCol(1);
    g->setCellAlignment(flex::CenterCenter);
    g->setCellPictureAlignment(flex::LeftCenter);
    if (!path.isEmpty()) {
        // A folder of that name counts as present.
        const bool present = FileExists(path);
        g->setCellPicture(present ? PresentMark() : MissingMark());
        g->setText(present ? QStringLiteral("Ok") : QStringLiteral("No"));
    } else if (!caption.isEmpty()) {
        g->setCol(0);
        g->setCellBackColor(QBColor(9));
        g->setCellForeColor(QBColor(15));
    }
}

void ShowControlList()
{
    Main* m = App().main;
    if (!m || !m->FlexControl)
        return;
    FlexGrid* g = m->FlexControl;
    g->setRedraw(false);
    g->setTopRow(0);
    g->Clear();
    g->setRows(1);
    g->setColWidth(0, 3750);
    g->setColWidth(1, 900);
    State().ControlRow = -1;
    for (const ControlEntry& e : ControlEntries())
        AddControlRow(e.caption, e.path);
    g->setRedraw(true);
    g->setTopRow(0);
    g->Refresh();
}

void Main::Command35_Click() { ShowControlList(); }

void BuildControlTab(Main& m)
{
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    panel->setPalette(pal);
    m.placeOnTab(Main::TabControl, panel, 240, 480, 5235, 6480);
    QLabel* head = m.addLabel(Main::TabControl, QStringLiteral("Целостность программы"), 360, 540, 4995, 315);
    head->setFont(BoldFont(10));
    head->setAlignment(Qt::AlignCenter);
    m.FlexControl = m.addControl(Main::TabControl, new FlexGrid, "FlexControl", 360, 900, 4995, 5160);
    m.FlexControl->setCols(2);
    m.FlexControl->setRows(1);
    m.FlexControl->setFixedRows(0);
    m.FlexControl->setFixedCols(0);
    m.FlexControl->setColWidth(0, 3750);
    m.FlexControl->setColWidth(1, 900);
    m.Command35 = m.addControl(Main::TabControl, new QPushButton(QStringLiteral("Обновить")), "Command35",
                               3780, 6300, 1575, 375);
    QObject::connect(m.Command35, &QPushButton::clicked, &m, &Main::Command35_Click);
    m.setWheelGrid(Main::TabControl, m.FlexControl);
    panel->lower();
}

} // namespace vendaro
