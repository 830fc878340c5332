#include "platform/listboxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace vendaro {

namespace {

bool ListShown(QComboBox* box) { return box->view() && box->view()->isVisible(); }

// Sits on each list box itself, so that the application's own filters (the main window's
// wheel scrolling among them) have seen the turn before it is refused here. An open list is
// a popup window of its own: its turns never come here.
class WheelRefusal : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* box = qobject_cast<QComboBox*>(watched);
        if (!box)
            return false;
        // Ignored, so that it goes on to the widgets around the box.
        event->ignore();
        return true;
    }
};

// Sees every widget as it is polished, before it is first shown.
class ListBoxRules : public QObject {
public:
    explicit ListBoxRules(QObject* parent) : QObject(parent), refusal_(new WheelRefusal(this)) {}

    void adopt(QComboBox* box)
    {
        // Qt gives a list box the focus on a wheel turn; a click or Tab still does.
        if ((box->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(refusal_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QComboBox*>(watched))
                adopt(box);
        return false;
    }

private:
    WheelRefusal* refusal_;
};

QPointer<ListBoxRules> g_rules;

class TypedTextInert : public QObject {
public:
    TypedTextInert(QObject* parent, bool enterToo) : QObject(parent), enterToo_(enterToo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QComboBox*>(watched);
        if (!box)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (!enterToo_)
                return false;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !ListShown(box)) {
                event->accept();
                return true;
            }
            return false;
        }
        case QEvent::FocusOut: {
            // Leaving the box makes Qt choose the item that the typed text names, on the line
            // edit's "editing finished": that signal is held back, so the box loses its focus
            // and keeps its choice.
            const QSignalBlocker quiet(box->lineEdit());
            box->event(event);
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool enterToo_;
};

} // namespace

void InstallListBoxRules()
{
    if (g_rules || !qApp)
        return;
    g_rules = new ListBoxRules(qApp);
    qApp->installEventFilter(g_rules);
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QComboBox*>(w))
            g_rules->adopt(box);
}

void PickOnlyListBox(QComboBox* box)
{
    if (!box)
        return;
    box->setInsertPolicy(QComboBox::NoInsert);
    box->installEventFilter(new TypedTextInert(box, true));
}

void LeavingChoosesNothing(QComboBox* box)
{
    if (box)
        box->installEventFilter(new TypedTextInert(box, false));
}

} // namespace vendaro
