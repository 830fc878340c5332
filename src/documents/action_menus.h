#pragma once
// The output menus: the small action menu at the button that made a workbook (preview,
// print, open for editing) and the document menu of the order tab. Other subsystems reach
// them only through this header.
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace vendaro {

class clsXPMenu;

// The kinds of action menu.
inline const QString kMenuPrintPrice = QStringLiteral("Excel_PrintPrice");
inline const QString kMenuZakaz = QStringLiteral("Excel_Zakaz");
inline const QString kMenuCennic = QStringLiteral("Cennic");
inline const QString kMenuDoc = QStringLiteral("Doc");

// Makes one business document: fills its working copy from its template. False when nothing
// was made (the operator told why): the chosen action then does not run.
using DocumentMaker = std::function<bool()>;

// One line of the document menu: its caption, the command path of its submenu, the
// working copy it writes (relative to the application folder) and its maker.
struct DocumentEntry {
    QString text;
    QString path;
    QString workingCopy;
    DocumentMaker make;
};

// What the menus do with a workbook; the shell's workbook actions unless a test replaces
// them.
using WorkbookAction = std::function<void(const QString& path, int16_t sheet)>;
struct WorkbookActionSet {
    WorkbookAction preview, print, open;
};

struct ActionMenuState {
    QString MenuKind;                 // kind of the action menu last opened
    std::unique_ptr<clsXPMenu> Menu1; // short menu, or the document submenu "Excel_Sklad"
    std::unique_ptr<clsXPMenu> Menu2; // the document menu "Doc"; goes before Menu1
    WorkbookActionSet actions;        // empty slots call the shell's actions
    ActionMenuState();
    ~ActionMenuState();
};

// The nine documents of the document menu, in the dispatch order.
const std::vector<DocumentEntry>& DocumentTable();
// Sets the maker of the document whose menu caption is `text` ("Счет", "Договор" ...);
// false when there is no such document.
bool SetDocumentMaker(const QString& text, DocumentMaker make);

// Sets MenuKind, builds the menu of that kind and shows it at the screen point (pixels).
// A kind that is none of the four shows nothing. A menu already on show is closed first.
void ShowActionMenu(const QString& kind, int x, int y);
// The same at the button that the caller's click came from: the point is worked out from
// the button's place as each kind's caller does (see ActionMenuPoint). The order tab's
// "Документы" calls ShowActionMenu(kMenuDoc, button), "Печать" of the order calls it with
// kMenuZakaz after the order workbook is written.
void ShowActionMenu(const QString& kind, QWidget* button);
// The point at which the menu of the kind opens for the button: the main window's outer
// left and top plus the button's place inside the tab control, less 6 pixels up for the
// short menus; for "Doc" less the tab control's top, plus 20 pixels.
QPoint ActionMenuPoint(const QString& kind, const QWidget* button);

// Carries out the choice of `item` in the menu of the current MenuKind; `path` is the
// command path of the menu chain ("\\" in a main menu, "\\Счет\" in the submenu reached
// from "Счет"). Lets pending window events run once before it returns.
void RunMenuCommand(const QString& path, const QString& item);

// Closes every menu on show.
void CloseActionMenus();

} // namespace vendaro
