/*
 * Gives scripts a narrow view of the main window: they name a control, and the wrappers find it on
 * the tab pages and hand back plain text or numbers. Nothing found is cached, so each read
 * searches again and yields an empty text or zero when the window or control is absent. The main
 * wrapper owns its four grid wrappers, and script requests to delete any of them are swallowed.
 */
#include "extensions/facade.h"

#include "platform/flexgrid.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QJSEngine>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vendaro {

namespace {
// The order must match the indexes used by ScriptMain's getters: 0 is Flex1, 3 is FlexCennic.
const char* const kGridNames[] = {"Flex1", "FlexSklad", "FlexZakaz", "FlexCennic"};

// A control on one of the tab pages, by its name.
QWidget* TabControl(Main* main, const QString& name)
{
    if (!main || name.isEmpty())
        return nullptr;
    // Pages are searched in tab order, nested widgets included, so if two pages hold the same name
    // the lower tab wins.
    for (int t = 0; t < Main::TabCount; ++t) {
        if (QWidget* page = main->page(Main::Tab(t)))
            if (auto* w = page->findChild<QWidget*>(name))
                return w;
    }
    return nullptr;
}
} // namespace

bool ScriptObject::event(QEvent* e)
{
    // Reporting the event as handled keeps it from QObject, which would delete the object. Direct
    // deletion, such as a parent destroying its children, still works.
    if (e->type() == QEvent::DeferredDelete)
        return true;
    return QObject::event(e);
}

ScriptGrid::ScriptGrid(Main* main, const QString& name, QObject* parent)
    : ScriptObject(parent), main_(main), name_(name)
{
    // Keeps the script engine's garbage collector from deleting an object that its C++ parent will
    // delete.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

FlexGrid* ScriptGrid::grid() const
{
    // The cast also gives null when the name belongs to a widget that is not a grid, which the
    // readers below treat as no grid.
    return qobject_cast<FlexGrid*>(TabControl(main_, name_));
}

int ScriptGrid::Rows() const
{
    FlexGrid* g = grid();
    return g ? g->Rows() : 0;
}

int ScriptGrid::Cols() const
{
    FlexGrid* g = grid();
    return g ? g->Cols() : 0;
}

QString ScriptGrid::TextMatrix(int row, int col) const
{
    FlexGrid* g = grid();
    return g ? g->TextMatrix(row, col) : QString();
}

ScriptMain::ScriptMain(Main* main) : main_(main)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    for (int k = 0; k < 4; ++k)
        grids_[k] = new ScriptGrid(main, QString::fromLatin1(kGridNames[k]), this);
}

QString ScriptMain::Text(const QString& controlName) const
{
    // May be null; each cast below then gives null too, and the call ends with the empty text.
    QWidget* w = TabControl(main_, controlName);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    return QString();
}

void ScriptMain::LoadPrice() { Call(App().hooks.LoadPrice); }
void ScriptMain::LoadSklad() { Call(App().hooks.LoadSklad); }

} // namespace vendaro
