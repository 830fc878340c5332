// Every tab of the main window as the start-up builds it, at the window's own size: each
// caption, button and list shows its text whole, and what stands on a panel stays inside it.
#include "window_fixture.h"
#include "app/subsystems.h"
#include "appearance/register.h"
#include "appearance/skins.h"
#include "catalogue/register.h"
#include "documents/documents.h"
#include "extensions/register.h"
#include "orders/orders.h"
#include "publications/constructor.h"
#include "publications/publications.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace vendaro::test {
namespace {

// Members are built top down and destroyed bottom up, so the folder exists before Program does and
// outlives it.
struct Captions : ::testing::Test {
    TempAppFolder folder;
    Program program;
    ScopedDialogResponder dialogs;

    void SetUp() override
    {
        // The store is reset before LoadSettings runs, and the subsystems are registered before
        // the settings and skins are applied.
        ResetSettingsStore();
        RegisterSubsystems(program);
        LoadSettings();
        InitSkinLists();
        ApplySkins();
    }
    void TearDown() override
    {
        // The window goes while program still exists. program.main is cleared only afterwards, so
        // it does not stay behind pointing at a destroyed window.
        program.state<StartupState>().ownedMain.reset();
        program.main = nullptr;
    }
};

// An & in a button's text marks the shortcut key and takes no room on screen, so it must not be
// measured.
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// What of the widget's caption or list does not show, or the empty text.
QString Cut(QWidget* w)
{
    // Each widget is measured in its own font, as captions on one page may differ in face and
    // size.
    const QFontMetrics fm(w->font());
    // A check box's size hint takes in the tick square and the gap as well as the text, so it is
    // compared with the width as it stands. The same holds for the option buttons below.
    if (auto* b = qobject_cast<QCheckBox*>(w); b && !b->text().isEmpty()) {
        if (b->sizeHint().width() > b->width())
            return QStringLiteral("check box needs %1 px, has %2").arg(b->sizeHint().width()).arg(b->width());
    } else if (auto* r = qobject_cast<QRadioButton*>(w); r && !r->text().isEmpty()) {
        if (r->sizeHint().width() > r->width())
            return QStringLiteral("option needs %1 px, has %2").arg(r->sizeHint().width()).arg(r->width());
    } else if (auto* p = qobject_cast<QPushButton*>(w); p && !p->text().isEmpty()) {
        // The text with a blank's room on each side of the button's frame.
        const int needs = fm.horizontalAdvance(Plain(p->text())) + 2 * fm.horizontalAdvance(' ') + 4;
        // With a caption of 60 px and a blank of 4 px, needs is 60 + 8 + 4 = 72: a button 72 px
        // wide passes, one of 71 px is reported.
        if (needs > p->width())
            return QStringLiteral("button needs %1 px, has %2").arg(needs).arg(p->width());
    } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && l->pixmap().isNull()) {
        if (l->wordWrap()) {
            // A wrapping label has its width given and grows downwards, so its height is what can
            // run short. contentsRect() leaves out the frame and margins, where no text is drawn.
            if (l->heightForWidth(l->contentsRect().width()) > l->contentsRect().height())
                return QStringLiteral("label needs %1 px high, has %2")
                    .arg(l->heightForWidth(l->contentsRect().width())).arg(l->contentsRect().height());
        } else if (fm.horizontalAdvance(l->text()) > l->contentsRect().width()) {
            return QStringLiteral("label needs %1 px, has %2")
                .arg(fm.horizontalAdvance(l->text())).arg(l->contentsRect().width());
        }
    } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->count() > 0) {
        // Every item whole in the open list, the chosen one whole in the box.
        int widest = 0;
        for (int i = 0; i < c->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(c->itemText(i)));
        // The open list counts as being as wide as the box, or wider where its view was given a
        // larger minimum width. A long item may therefore pass here although the box is narrower.
        const int popup = std::max(c->width(), c->view()->minimumWidth());
        if (widest + 12 > popup)
            return QStringLiteral("list needs %1 px, opens %2").arg(widest + 12).arg(popup);
        // Only the current text has to fit the closed box: a text of 90 px asks for 120 px.
        const int shown = fm.horizontalAdvance(c->currentText()) + 30;
        if (shown > c->width())
            return QStringLiteral("box needs %1 px for \"%2\", has %3").arg(shown).arg(c->currentText()).arg(c->width());
    }
    // Widgets that fit, those without text and those of other kinds all end here; the caller takes
    // the empty text as a pass.
    return QString();
}

TEST_F(Captions, EveryTabShowsItsCaptionsWholeAndInsideTheirPanels)
{
    Main& m = *program.main;
    // Widgets of a window that is not shown report isVisible() as false, and the loop below would
    // then skip them all.
    m.show();
    for (int tab = 0; tab < m.SSTab1->count(); ++tab) {
        // Only the current tab's widgets are visible, so each tab is brought to the front and its
        // events are handled before anything is measured.
        m.SSTab1->setCurrentIndex(tab);
        QApplication::processEvents();
        QWidget* page = m.SSTab1->widget(tab);
        m.grab().save(screenshotPath(QStringLiteral("captions_tab_%1").arg(tab)));
        // A panel is a plain QFrame with a box border. QLabel derives from QFrame too, so the cast
        // alone would also take bordered labels; comparing the meta object keeps them out.
        std::vector<QFrame*> panels;
        for (QObject* o : page->children())
            if (auto* f = qobject_cast<QFrame*>(o); f && f->metaObject() == &QFrame::staticMetaObject &&
                                                   f->frameShape() == QFrame::Box)
                panels.push_back(f);
        // The search goes down through every level, so captions inside nested containers are
        // checked too. EXPECT_TRUE lets the loop run on and report every cut caption in one run.
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isVisibleTo(page))
                continue;
            const QString cut = Cut(w);
            EXPECT_TRUE(cut.isEmpty()) << m.SSTab1->tabText(tab).toStdString() << ": "
                                       << w->metaObject()->className() << " "
                                       << w->objectName().toStdString() << " \""
                                       << w->property("text").toString().toStdString() << "\" "
                                       << cut.toStdString();
            // A control that stands on a panel lies within the panel's border.
            if (w->parentWidget() != page || qobject_cast<QLabel*>(w) ||
                w->metaObject() == &QFrame::staticMetaObject)
                continue;
            // Panel and control are both direct children of the page here, so their geometries
            // share one coordinate system. A panel covering x 10 to 109 has an inner range of 11
            // to 108: a control starting at 10 is reported, one that does not touch the panel is
            // not.
            for (QFrame* panel : panels) {
                const QRect inner = panel->geometry().adjusted(1, 1, -1, -1);
                if (panel != w && panel->geometry().intersects(w->geometry()) && !inner.contains(w->geometry()))
                    ADD_FAILURE() << m.SSTab1->tabText(tab).toStdString() << ": "
                                  << w->objectName().toStdString() << " \""
                                  << w->property("text").toString().toStdString()
                                  << "\" crosses the border of a panel";
            }
        }
    }
}

} // namespace
} // namespace vendaro::test
