#include "documents/action_menus.h"

#include "documents/xp_menu.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/workbook_actions.h"

#include <QTabWidget>
#include <QWidget>

#include <cmath>

namespace vendaro {

namespace {

const QString kPreview = QStringLiteral("Предпросмотр");
const QString kPrint = QStringLiteral("Печать");
const QString kEdit = QStringLiteral("Изменить");
const QString kExit = QStringLiteral("Выход");

const QString kCennicCopy = paths::kTemp + QStringLiteral("cennic.xls");
const QString kPriceCopy = paths::kTemp + QStringLiteral("price.xls");
const QString kZakazCopy = paths::kZakazCopy;

std::vector<DocumentEntry>& Documents()
{
    // One table per program run, so that the makers one run sets stay in that run.
    struct Table {
        std::vector<DocumentEntry> rows;
    };
    auto& t = App().state<Table>();
    if (t.rows.empty()) {
        const auto row = [](const char* text, const char* file) {
            const QString caption = QString::fromUtf8(text);
            return DocumentEntry{caption, QStringLiteral("\\\\") + caption + QLatin1Char('\\'),
                                 paths::kTemp + QString::fromUtf8(file), {}};
        };
        t.rows = {row("Счет", "schet.xls"),
                  row("Счет-фактура", "schet_factura.xls"),
                  row("Накладная", "naklad.xls"),
                  row("Гарант. талон", "garant.xls"),
                  row("Договор", "dogovor.xls"),
                  row("Приходный ордер", "prixodorder.xls"),
                  row("Расходный ордер", "rasxodorder.xls"),
                  row("Платежное поруч.", "platpor.xls"),
                  row("Доверенность", "doveren.xls")};
    }
    return t.rows;
}

// The document menu's lines, top to bottom.
const char* const kDocMenuOrder[] = {"Приходный ордер", "Расходный ордер", "Платежное поруч.",
                                     "Доверенность",    "Счет",            "Счет-фактура",
                                     "Накладная",       "Гарант. талон",   "Договор"};

ActionMenuState& State() { return App().state<ActionMenuState>(); }

clsXPMenu& Menu(std::unique_ptr<clsXPMenu>& slot)
{
    if (!slot)
        slot = std::make_unique<clsXPMenu>();
    return *slot;
}

bool IsShortKind(const QString& kind)
{
    return kind == kMenuPrintPrice || kind == kMenuZakaz || kind == kMenuCennic;
}

// Preview, print or open: the one the item names; false for any other item.
bool RunWorkbookAction(const QString& item, const QString& file, int16_t printSheet)
{
    const WorkbookActionSet& a = State().actions;
    const QString path = AppPath() + file;
    if (item == kPreview)
        a.preview ? a.preview(path, 1) : PreviewExcel(path, 1);
    else if (item == kPrint)
        a.print ? a.print(path, printSheet) : PrintExcel(path, printSheet);
    else if (item == kEdit)
        a.open ? a.open(path, 1) : OpenExcel(path, 1);
    else
        return false;
    return true;
}

// y - h / part, to the nearest whole pixel.
int32_t Above(int32_t y, int32_t h, int part)
{
    return RoundInt32(y - static_cast<double>(h) / part).value_or(y);
}

} // namespace

ActionMenuState::ActionMenuState() = default;
ActionMenuState::~ActionMenuState()
{
    // The document menu refers to the submenu: it goes first.
    Menu2.reset();
    Menu1.reset();
}

const std::vector<DocumentEntry>& DocumentTable() { return Documents(); }

bool SetDocumentMaker(const QString& text, DocumentMaker make)
{
    for (DocumentEntry& d : Documents()) {
        if (d.text == text) {
            d.make = std::move(make);
            return true;
        }
    }
    return false;
}

void CloseActionMenus() { clsXPMenu::KillAllMenus(); }

void ShowActionMenu(const QString& kind, int x, int y)
{
    ActionMenuState& s = State();
    s.MenuKind = kind;
    // One action menu at a time: whatever is on show goes before the new one comes, also
    // for a kind that shows nothing (the old menu's choices would now run under that kind).
    clsXPMenu::KillAllMenus();
    const bool isShort = IsShortKind(kind);
    if (!isShort && kind != kMenuDoc)
        return;
    auto& tracking = Tracking();
    if (!tracking.Owner)
        tracking.Owner = App().main;
    const XPImageList* images = &MenuImageList();
    clsXPMenu& menu1 = Menu(s.Menu1);
    if (isShort) {
        menu1.Init(kind, true, images, true, 2);
        menu1.AddItem(kPreview, 0, true, false, false, nullptr);
        menu1.AddItem(kPrint, 0, true, false, false, nullptr);
        menu1.AddItem(kEdit, 0, true, false, false, nullptr);
        menu1.AddItem(QString(), 0, true, true, false, nullptr);
        menu1.AddItem(kExit, 0, true, false, false, nullptr);
        menu1.ShowMenu(x, Above(y, menu1.GetHeight(), 6));
        return;
    }
    menu1.Init(QStringLiteral("Excel_Sklad"), false, images, false, 0);
    menu1.AddItem(kPreview, 0, true, false, false, nullptr);
    menu1.AddItem(kPrint, 3, true, false, false, nullptr);
    menu1.AddItem(kEdit, 0, true, false, false, nullptr);
    clsXPMenu& menu2 = Menu(s.Menu2);
    menu2.Init(kMenuDoc, true, images, true, 1);
    for (const char* text : kDocMenuOrder)
        menu2.AddItem(QString::fromUtf8(text), 0, true, false, true, &menu1);
    menu2.AddItem(QString(), 0, true, true, false, nullptr);
    menu2.AddItem(kExit, 0, true, false, false, nullptr);
    menu2.ShowMenu(x, Above(y, menu2.GetHeight(), 2));
}

QPoint ActionMenuPoint(const QString& kind, const QWidget* button)
{
    if (!button)
        return {};
    const QWidget* main = button->window();
    // The button's place as its containers give it: inside the tab control when it is on a
    // tab, else inside its window.
    const QTabWidget* tabs = nullptr;
    for (const QWidget* w = button->parentWidget(); w && w != main; w = w->parentWidget())
        if (auto* t = qobject_cast<const QTabWidget*>(w))
            tabs = t;
    const QPoint at = tabs ? button->mapTo(tabs, QPoint(0, 0)) : button->mapTo(main, QPoint(0, 0));
    const QPoint outer = main->frameGeometry().topLeft();
    if (kind == kMenuDoc) {
        const int tabTop = tabs ? tabs->mapTo(main, QPoint(0, 0)).y() : 0;
        return {outer.x() + at.x(), outer.y() + at.y() - tabTop + 20};
    }
    return {outer.x() + at.x(), outer.y() + at.y() - Px(90)};
}

void ShowActionMenu(const QString& kind, QWidget* button)
{
    if (!button) {
        State().MenuKind = kind;
        return;
    }
    Tracking().Owner = button->window();
    const QPoint p = ActionMenuPoint(kind, button);
    ShowActionMenu(kind, p.x(), p.y());
}

void RunMenuCommand(const QString& path, const QString& item)
{
    const QString kind = State().MenuKind;
    if (kind == kMenuCennic) {
        RunWorkbookAction(item, kCennicCopy, 1);
    } else if (kind == kMenuPrintPrice) {
        RunWorkbookAction(item, kPriceCopy, Settings().PrintSheet);
    } else if (kind == kMenuZakaz) {
        RunWorkbookAction(item, kZakazCopy, 1);
        // The user's spreadsheet program opens the edited copy after this call returns:
        // that copy stays until the start-up's ClearTemp.
        if (item != kEdit)
            KillFile(AppPath() + kZakazCopy);
    } else if (kind == kMenuDoc) {
        for (const DocumentEntry& d : Documents()) {
            if (d.path != path)
                continue;
            // Copied first: a maker may set another maker while it runs.
            const DocumentEntry entry = d;
            if (!entry.make || entry.make())
                RunWorkbookAction(item, entry.workingCopy, 1);
            break;
        }
    }
    YieldOnce();
}

} // namespace vendaro
