// The whole program, started in-process on the sample data, driven with real wheel turns and
// keys: closed list boxes never take the wheel, a tab change leaves the focus on the tab row,
// and text typed into the pick-only list boxes changes nothing.
#include "app/subsystems.h"
#include "appearance/register.h"
#include "catalogue/register.h"
#include "documents/documents.h"
#include "extensions/mailbox.h"
#include "extensions/register.h"
#include "orders/frm_klient.h"
#include "orders/orders.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/settings_store.h"
#include "publications/constructor.h"
#include "publications/publications.h"
#include "shell/frm_logo.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace vendaro;

namespace {

const QString kApp = QStringLiteral("Vendaro");
const QString kSetting = QStringLiteral("Setting");

QString Setting(const char* key) { return GetSetting(kApp, kSetting, QString::fromLatin1(key), "<none>"); }

QStringList GridTexts(const FlexGrid* grid)
{
    QStringList texts;
    for (int r = 0; r < grid->Rows(); ++r)
        for (int c = 0; c < grid->Cols(); ++c)
            texts << grid->TextMatrix(r, c);
    return texts;
}

// One notch as the window system delivers it: spontaneous, to the widget under the mouse
// (for an editable list box its line edit), in the middle of `over`.
void Turn(QWidget* over, int delta)
{
    const QPoint middle(over->width() / 2, over->height() / 2);
    QWidget* under = over->childAt(middle);
    if (!under)
        under = over;
    test::SendWheel(under, under->mapFrom(over, middle), delta);
    QApplication::processEvents();
}

struct WholeProgram : ::testing::Test {
    test::TempAppFolder folder;
    Program program;
    ScopedDialogResponder dialogs;
    std::unique_ptr<frmLogo> logo;
    Main* main = nullptr;

    void SetUp() override
    {
        ResetSettingsStore();
        SaveSetting(kApp, kSetting, QStringLiteral("Tip"), QStringLiteral("0"));
        // The posting question of a stale warehouse day, and any other, answered "No".
        dialogs.setCallback([](const DialogCall& c) {
            return c.kind == DialogKind::MessageBox ? DialogAnswer::press(vbNo) : DialogAnswer::cancel();
        });
        InstallMailbox();
        RegisterSubsystems(program);
        program.state<StartupState>().endProgram = [] {};
        logo = std::make_unique<frmLogo>(QStringLiteral("/ignore"));
        ASSERT_TRUE(logo->Form_Load());
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.state<StartupState>().Starting == 0; }, 20000));
        main = program.main;
        ASSERT_TRUE(main);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        // Every tab once, so that what a first visit does (the warehouse date) is behind us.
        for (int t = 0; t < Main::TabCount; ++t)
            main->SSTab1->setCurrentIndex(t);
        main->SSTab1->setCurrentIndex(Main::TabPrice);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        logo.reset();
        program.state<StartupState>().ownedMain.reset();
        program.main = nullptr;
    }

    QByteArray data(const char* name) const { return test::ReadFile(folder.file(QStringLiteral("baza/") + name)); }
    std::map<std::string, QByteArray> dataFiles() const
    {
        std::map<std::string, QByteArray> files;
        for (const char* name : {"Data.vdb", "Sklad.vdb", "klient.vdb", "prim.vdb"})
            files[name] = data(name);
        return files;
    }

    // A click on a tab of the tab row, as the mouse makes it.
    void clickTab(int tab) { ASSERT_TRUE(test::ClickTab(main->SSTab1, tab)); }
    // A key where the keyboard sends it: to the window's focus widget.
    void key(Qt::Key k)
    {
        QWidget* target = main->focusWidget() ? main->focusWidget() : main;
        QTest::keyClick(target, k);
        QApplication::processEvents();
    }
};

// What a wheel turn over a box must leave alone.
struct BoxState {
    int index;
    QString text;
    QStringList items;
    bool operator==(const BoxState&) const = default;
};
BoxState StateOf(const QComboBox* box) { return {box->currentIndex(), box->currentText(), test::ComboItems(box)}; }

} // namespace

TEST_F(WholeProgram, ClosedListBoxesNeverTakeTheWheel)
{
    Settings().ScrollStep = 3;
    const auto files = dataFiles();
    const QString skin = Setting("SkinButton"), clock = Setting("SkinClock");
    FlexGrid* grids[] = {main->Flex1, main->FlexSklad, main->FlexCennic, main->FlexControl};

    // A saved order on show, with a line typed into its order grid.
    ASSERT_GT(main->Combo3->count(), 0);
    const QString key = main->Combo3->itemText(0);
    KlientKey() = key;
    LoadKlientZakaz(key);
    main->FlexZakaz->setTextMatrix(2, 2, QStringLiteral("7"));
    const QStringList order = GridTexts(main->FlexZakaz);
    const QString client = main->Text1->text();

    const struct {
        int tab;
        QComboBox* box;
        FlexGrid* grid;   // the grid of the tab that the wheel scrolls, or none
    } cases[] = {
        {Main::TabPrice, main->Combo1, main->Flex1},
        {Main::TabSklad, main->Combo4, main->FlexSklad},
        {Main::TabCennic, main->cmbCennic, main->FlexCennic},
        {Main::TabSettings, main->Combo10, nullptr},
        {Main::TabSettings, main->Combo11, nullptr},
        {Main::TabKlient, main->Combo3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        clickTab(c.tab);
        ASSERT_TRUE(c.box->isVisible());
        ASSERT_GT(c.box->count(), 1);
        const BoxState before = StateOf(c.box);
        const QString type = Cennic().CennicType;
        std::vector<int> tops;
        for (FlexGrid* g : grids)
            tops.push_back(g->TopRow());
        for (int delta : {-120, 120}) {
            const int top = c.grid ? c.grid->TopRow() : 0;
            Turn(c.box, delta);
            EXPECT_EQ(StateOf(c.box), before) << delta;
            EXPECT_FALSE(c.box->hasFocus()) << delta;
            EXPECT_NE(main->focusWidget(), c.box) << delta;
            if (c.grid) {
                EXPECT_EQ(c.grid->TopRow(), top + (delta < 0 ? 3 : -3)) << delta;
            }
        }
        // Down and up again: every grid is back where it was; without a grid none moved.
        for (size_t g = 0; g < std::size(grids); ++g)
            EXPECT_EQ(grids[g]->TopRow(), tops[g]) << grids[g]->objectName().toStdString();
        EXPECT_EQ(Cennic().CennicType, type);
        EXPECT_FALSE(main->Timer5->isActive());
        EXPECT_EQ(KlientKey(), key);
        EXPECT_EQ(main->Text1->text(), client);
        EXPECT_EQ(GridTexts(main->FlexZakaz), order);
        EXPECT_EQ(Setting("SkinButton"), skin);
        EXPECT_EQ(Setting("SkinClock"), clock);
    }

    // The new-client dialog's two lists, over what the operator has typed.
    clickTab(Main::TabZakaz);
    bool checked = false;
    test::OnNextModal<frmKlient>([&](frmKlient* d) {
        d->Text[0]->setText(QStringLiteral("Новый клиент"));
        d->Text[1]->setText(QStringLiteral("Новый адрес"));
        d->Text9->setPlainText(QStringLiteral("своё примечание"));
        d->Text[1]->setFocus();
        for (QComboBox* box : {d->Combo1, d->Combo2}) {
            SCOPED_TRACE(box->objectName().toStdString());
            EXPECT_GT(box->count(), 1);
            const BoxState before = StateOf(box);
            for (int delta : {-120, 120, -120}) {
                Turn(box, delta);
                EXPECT_EQ(StateOf(box), before);
                EXPECT_EQ(d->focusWidget(), d->Text[1]);
            }
        }
        EXPECT_EQ(d->Text[0]->text(), QStringLiteral("Новый клиент"));
        EXPECT_EQ(d->Text[1]->text(), QStringLiteral("Новый адрес"));
        EXPECT_EQ(d->Text9->toPlainText(), QStringLiteral("своё примечание"));
        checked = true;
        EXPECT_TRUE(test::Click(d->Command2));
    });
    ASSERT_TRUE(test::Click(main->cmdKlient));
    EXPECT_TRUE(checked);
    EXPECT_EQ(KlientKey(), key);
    EXPECT_EQ(dataFiles(), files);
}

TEST_F(WholeProgram, AnOpenListStillScrollsAndPicks)
{
    clickTab(Main::TabCennic);
    QComboBox* box = main->cmbCennic;
    const int top = main->FlexCennic->TopRow();
    // Fewer lines on show than there are designs, so that the open list has something to scroll.
    box->setMaxVisibleItems(4);
    // Opened from the keyboard, as the operator opens it.
    ASSERT_TRUE(test::Click(box->lineEdit()));
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The wheel over the open list scrolls the list, not the grid behind it.
    const int scrolled = bar->value();
    Turn(list->viewport(), -120);
    EXPECT_TRUE(list->isVisible());
    EXPECT_GT(bar->value(), scrolled);
    EXPECT_EQ(main->FlexCennic->TopRow(), top);
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Cennic().CennicType, QStringLiteral("Ценник 3"));
    EXPECT_EQ(main->FlexCennic->TopRow(), top);
}

TEST_F(WholeProgram, ATabChangeLeavesTheFocusOnTheTabRow)
{
    const QString level = Setting("levelBez");
    const bool visNone = main->Check1->isChecked(), light = main->Check2->isChecked();
    const bool signedOnly = main->Option9->isChecked();
    ASSERT_TRUE(signedOnly);
    QTabBar* row = main->SSTab1->tabBar();
    for (int tab : {int(Main::TabModule), int(Main::TabSettings)}) {
        SCOPED_TRACE(tab);
        // A click in the price grid, then on the tab.
        clickTab(Main::TabPrice);
        QWidget* cells = main->Flex1->childAt(main->Flex1->width() / 2, main->Flex1->height() / 2);
        ASSERT_TRUE(cells);
        QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, QPoint(cells->width() / 2, cells->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(main->Flex1->hasFocus());
        clickTab(tab);
        EXPECT_EQ(main->focusWidget(), row);
        main->grab().save(test::screenshotPath(QStringLiteral("tab_row_focus_%1").arg(tab)));
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Space, Qt::Key_Down})
            key(k);
        EXPECT_TRUE(main->Option9->isChecked());
        EXPECT_FALSE(main->Option10->isChecked());
        EXPECT_EQ(main->Check1->isChecked(), visNone);
        EXPECT_EQ(main->Check2->isChecked(), light);
    }

    // A change by code, from a button of a page ("Заказ" of the clients tab) or while the
    // focus is in the price grid: the focus goes to the tab row, never into the new page.
    clickTab(Main::TabKlient);
    main->Command2->setFocus();
    QTest::keyClick(main->Command2, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(main->SSTab1->currentIndex(), int(Main::TabZakaz));
    EXPECT_EQ(main->focusWidget(), row);
    main->SSTab1->setCurrentIndex(Main::TabPrice);
    main->Flex1->setFocus();
    main->SSTab1->setCurrentIndex(Main::TabModule);
    QApplication::processEvents();
    EXPECT_EQ(main->focusWidget(), row);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_TRUE(main->Option9->isChecked());

    // The level saved at exit is the one it was.
    SaveSettings();
    EXPECT_EQ(Setting("levelBez"), level == "<none>" ? QStringLiteral("1") : level);
}

TEST_F(WholeProgram, TypedTextInPickOnlyBoxesChangesNothing)
{
    struct Case {
        int tab;
        QComboBox* box;
        QString typed;
    };
    const Case cases[] = {
        {Main::TabCennic, main->cmbCennic, QStringLiteral("Ценник 3")},
        {Main::TabCennic, main->cmbCennic, QStringLiteral("Ценник 9")},
        {Main::TabPricePrint, main->Combo7, QStringLiteral("8")},
        {Main::TabPricePrint, main->Combo7, QStringLiteral("12")},
        {Main::TabPricePrint, main->Combo8, QStringLiteral("3")},
        {Main::TabPricePrint, main->Combo8, QStringLiteral("9")},
        {Main::TabSettings, main->Combo10, QStringLiteral("Фиксация")},
        {Main::TabSettings, main->Combo10, QStringLiteral("Ничего такого")},
        {Main::TabSettings, main->Combo11, QStringLiteral("Нет часов")},
        {Main::TabSettings, main->Combo11, QStringLiteral("Ничего такого")},
    };
    const QString skin = Setting("SkinButton"), clock = Setting("SkinClock");
    const QString type = Cennic().CennicType;
    const int16_t fontSize = Settings().PrintFontSize, sheet = Settings().PrintSheet;
    for (const Case& c : cases) {
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.box->objectName().toStdString() << " "
                                            << c.typed.toStdString() << (enter ? " Enter" : " leaving"));
            clickTab(c.tab);
            const QStringList items = test::ComboItems(c.box);
            const int chosen = c.box->currentIndex();
            QTest::mouseClick(c.box->lineEdit(), Qt::LeftButton);
            ASSERT_TRUE(c.box->hasFocus());
            QTest::keyClick(c.box, Qt::Key_A, Qt::ControlModifier);
            ASSERT_EQ(c.box->lineEdit()->selectedText(), c.box->currentText());
            test::TypeText(c.box, c.typed);
            if (enter)
                QTest::keyClick(c.box, Qt::Key_Return);
            else
                QTest::keyClick(c.box, Qt::Key_Tab);
            QApplication::processEvents();
            if (!enter) {
                EXPECT_FALSE(c.box->hasFocus());
            }
            EXPECT_EQ(test::ComboItems(c.box), items);
            EXPECT_EQ(c.box->currentIndex(), chosen);
            EXPECT_EQ(Cennic().CennicType, type);
            EXPECT_EQ(Settings().PrintFontSize, fontSize);
            EXPECT_EQ(Settings().PrintSheet, sheet);
            EXPECT_EQ(Setting("SkinButton"), skin);
            EXPECT_EQ(Setting("SkinClock"), clock);
        }
    }
}
