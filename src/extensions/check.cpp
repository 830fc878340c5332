/*
 * Lists the program's files in a two-column grid and marks whether each is in place. A fixed table
 * gives the rows and their order, a resolver turns each row into a full path, and the grid code
 * looks on disk and writes the mark. An empty path is the signal between these steps that a row is
 * a heading or a spacer. The grid row counter and the drawn cross live in the program's shared
 * state, and a rebuild must reset the counter before it adds rows.
 */
#include "extensions/check.h"

#include "catalogue/sklad_tab.h"
#include "platform/flexgrid.h"
#include "platform/process.h"
#include "platform/textnum.h"
#include "shell/datafolder.h"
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

// Title and Blank have no path, File and Help start from the row's relative file, and Editor and
// Engine ignore that field because their place is worked out at run time.
enum class Kind { Title, Blank, File, Help, Editor, Engine };
struct Row {
    Kind kind;
    const char* caption;
    QString file; // relative to the application folder
};

// Windows names mapped to this platform: ".dll" modules are ".so", the report module is the
// ".ods" workbook; the help file, the record-file editor and the engine are resolved below.
const std::vector<Row>& Rows()
{
    using namespace paths;
    // Built on the first call and kept for the rest of the run, so only relative names belong
    // here; the application folder is added later, at each refresh. The order here is the order on
    // screen.
    static const std::vector<Row> rows = {
        {Kind::Title, "Базы данных", {}},
        {Kind::File, "Книга продаж", kBook},
        {Kind::File, "Прайс", kPriceFile},
        {Kind::File, "Клиенты", kKlientFile},
        {Kind::File, "Прочие записи", kOfficeJournals},
        {Kind::File, "Быстрый поиск", kPrimFile},
        {Kind::File, "Склад", kSkladFile},
        {Kind::Blank, "", {}},
        {Kind::Title, "Модули, макросы и отчеты", {}},
        {Kind::File, "Криптография файлов", kModulesActiveX + "vaultcrypt.so"},
        {Kind::File, "Просмотр заказов (посланных по почте)", kModulesActiveX + "postview.so"},
        {Kind::File, "Запуск калькулятора (Kelvo)", kModulesKelvo + "calc.kvs"},
        // There is no registrar on this platform: the row stays "No".
        {Kind::File, "Регистратор", kModulesActiveX + "regsvr32.exe"},
        {Kind::File, "Запуск калькулятора (VBA)", kModulesVba + "calc.ods"},
        {Kind::Blank, "", {}},
        {Kind::Title, "Импорт прайсов", {}},
        {Kind::File, "Default", kImportScripts + "import_Default.kvs"},
        {Kind::File, "NIX", kImportScripts + "import_NIX.kvs"},
        {Kind::File, "OLDI", kImportScripts + "import_OLDI.kvs"},
        {Kind::Blank, "", {}},
        {Kind::Title, "Системные файлы", {}},
        {Kind::File, "delay.avi", kDelayClip},
        {Kind::File, "logo.gif", kLogo},
        {Kind::Help, "help.hlp", kHelp},
        {Kind::Editor, "vdbeditor.exe", {}},
        {Kind::Engine, "kelvo.dll", {}},
        {Kind::File, "kelvo sdk_help", kKelvoHelp},
        {Kind::Blank, "", {}},
        {Kind::Title, "Документы", {}},
        {Kind::File, "Гарантийный талон", kPrint + "garant.xls"},
        {Kind::File, "Платежное поручение", kPrint + "platpor.xls"},
        {Kind::File, "Приходный ордер", kPrint + "prixodorder.xls"},
        {Kind::File, "Расходный ордер", kPrint + "rasxodorder.xls"},
        {Kind::File, "Доверенность", kPrint + "doveren.xls"},
        {Kind::File, "Счет-фактура", kPrint + "schet_factura.xls"},
        {Kind::File, "Счет", kPrint + "schet.xls"},
        {Kind::File, "Накладная", kPrint + "naklad.xls"},
        {Kind::File, "Договор", kPrint + "dogovor.xls"},
        {Kind::File, "Прайс-лист", kPrint + "price.xls"},
        {Kind::File, "Ценник", kPrint + "cennic.xls"},
        {Kind::File, "Заказ (печать)", kPrint + "zakaz.xls"},
    };
    return rows;
}

// The outside record-file editor: the program of the "VdbEditor" setting (or the default
// editor) as found on PATH; a name that is not found stays unresolved.
QString EditorPath()
{
    const QString program = SplitCommand(SkladEditorProgram()).program;
    // A name with a slash is already a path, so it is taken as it stands and PATH is not searched.
    if (program.contains('/'))
        return program;
    const QString found = FindProgram(program);
    // The fallback must not be empty: an empty path would turn the editor's row into a heading
    // instead of a row marked "No".
    return found.isEmpty() ? AppPath() + QStringLiteral("vdbeditor") : found;
}

// Returns an empty string only for headings and spacers; AddControlRow relies on that to tell them
// from file rows.
QString ResolvedPath(const Row& row)
{
    switch (row.kind) {
    case Kind::File:
        return AppPath() + row.file;
    case Kind::Help: {
        // Where the help button finds it.
        const QString found = HelpFile();
        // When no help file is found, the expected place is returned instead, so the row still has
        // a path to check and can show "No".
        return found.isEmpty() ? AppPath() + row.file : found;
    }
    case Kind::Editor:
        return EditorPath();
    case Kind::Engine:
        // The macro engine is built into the program.
        return QCoreApplication::applicationFilePath();
    case Kind::Title:
    case Kind::Blank:
        break;
    }
    return QString();
}

// The missing mark (PicIco2): a red cross, drawn like the mark picture of PicIco1.
QPixmap MissingMarkPicture()
{
    const QSize size = MarkPicture().size();
    // Falls back to 16 x 16 when the present mark has no size, since a pixmap without size cannot
    // be painted on and would stay null.
    QPixmap pm(size.isEmpty() ? QSize(16, 16) : size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(210, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    // The inset leaves room for the thick round pen: on a 16 x 16 picture the lines run from 3.5
    // to 12.5, and the pen adds 1.25 on each side, so the ends are not cut off.
    const QRectF r = QRectF(pm.rect()).adjusted(3.5, 3.5, -3.5, -3.5);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    return pm;
}

} // namespace

QPixmap PresentMark() { return MarkPicture(); }

QPixmap MissingMark()
{
    // A reference into the shared state, so the cross drawn on the first call is kept and later
    // calls return the same picture.
    QPixmap& pm = State().missingMark;
    if (pm.isNull())
        pm = MissingMarkPicture();
    return pm;
}

// Resolves the paths anew on each call, so a changed editor setting or a help file that has since
// appeared shows at the next refresh.
std::vector<ControlEntry> ControlEntries()
{
    std::vector<ControlEntry> out;
    out.reserve(Rows().size());
    for (const Row& row : Rows())
        out.push_back({QString::fromUtf8(row.caption), ResolvedPath(row)});
    return out;
}

// Relies on ControlRow holding the last row written, or -1 for an empty list. Without the window
// or its grid it returns before moving the counter.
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
    // The row and column set here choose the cell that the alignment, picture, text and colour
    // calls below act on; column 1 holds the result, column 0 the caption.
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
        // Only a heading gets here, so the current cell moves back to the caption column to be
        // coloured white on blue. A spacer has no caption and keeps its plain look.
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
    // Held off until the list is complete, so the grid is not repainted for each of the rows added
    // below.
    g->setRedraw(false);
    g->setTopRow(0);
    g->Clear();
    g->setRows(1);
    g->setColWidth(0, 3750);
    g->setColWidth(1, 900);
    // Makes the first entry land in row 0. The 41 entries then fill rows 0 to 40, and the row left
    // by the reset ends up as row 41.
    State().ControlRow = -1;
    for (const ControlEntry& e : ControlEntries())
        AddControlRow(e.caption, e.path);
    g->setRedraw(true);
    g->setTopRow(0);
    g->Refresh();
}

void Main::Command35_Click() { ShowControlList(); }

// Creates the controls but leaves the list empty; until FlexControl is set here, ShowControlList
// and AddControlRow do nothing.
void BuildControlTab(Main& m)
{
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    // Without this a plain child widget does not paint its palette's window colour, and the grey
    // set below would not show.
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
    // No fixed rows or columns, because row 0 and column 0 hold list content rather than headers.
    m.FlexControl->setFixedRows(0);
    m.FlexControl->setFixedCols(0);
    m.FlexControl->setColWidth(0, 3750);
    m.FlexControl->setColWidth(1, 900);
    m.Command35 = m.addControl(Main::TabControl, new QPushButton(QStringLiteral("Обновить")), "Command35",
                               3780, 6300, 1575, 375);
    QObject::connect(m.Command35, &QPushButton::clicked, &m, &Main::Command35_Click);
    m.setWheelGrid(Main::TabControl, m.FlexControl);
    // Puts the grey frame beneath its sibling widgets, so it cannot cover the label, the grid or
    // the button.
    panel->lower();
}

} // namespace vendaro
