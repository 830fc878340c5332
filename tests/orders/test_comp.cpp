// The configuration picture: parts recognised in the order lines' names.
#include "orders/frm_comp.h"
#include "orders_fixture.h"

#include <QLabel>

using namespace vendaro;
using namespace vendaro::test;

TEST(CompRecognition, ThePartThatTakesALine)
{
    const struct {
        const char* name;
        int part;
    } cases[] = {
        // "mb " stands twice: with "socket" that makes three hits.
        {"Socket AM4 MB ASUS", 1},
        {"Плата MB ASUS", 0},
        {"Socket AM4 кулер", 2},
        {"Кулер для процессора", 2},
        {"Процессор Intel", 4},
        {"ASUS mb", 0},
        {"Видеокарта GeForce RTX", 5},
        {"Монитор 24\" LG", 11},
        {"МЫШЬ оптическая", 8},
        {"DDR PC-3200 512MB", 12},
        {"Корпус InWin MidiTower", 6},
        {"Блок питания", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompPartOf(QString::fromUtf8(c.name)), c.part) << c.name;
    EXPECT_EQ(CompHits(1, QStringLiteral("socket mb m/b ")), 5);
    // Overlapping occurrences each count.
    EXPECT_EQ(CompHits(8, QStringLiteral("scroll")), 2);
    EXPECT_EQ(CompHits(13, QStringLiteral("scroll")), 0);
}

struct CompWindow : OrdersFixture {};

TEST_F(CompWindow, FoundPartsAreTintedAndCountedInTheirTooltips)
{
    setPrice({
        {"Socket AM4 MB ASUS PRIME", "9000 p.", "9450 p.", "Заказ", "1"},
        {"Кулер DeepCool, socket AM4", "2000 p.", "2100 p.", "Заказ", "1"},
        {"Видеокарта GeForce GT 1030", "8000 p.", "8400 p.", "Заказ", "1"},
        {"Видеокарта Radeon RX 6600", "25000 p.", "26250 p.", "Заказ", "1"},
        {"Память DDR4 PC-3200 8 ГБ", "2000 p.", "2100 p.", "Заказ", "2"},
    });
    ViewZakaz();
    frmComp* w = ShowComp(main.get());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Конфигурация"));
    const auto& fill = w->Picture1->fill;
    EXPECT_EQ(fill[1], comp::kFound);
    EXPECT_EQ(fill[2], comp::kFound);
    EXPECT_EQ(fill[5], comp::kFound);
    EXPECT_EQ(fill[12], comp::kFound);
    EXPECT_EQ(fill[4], comp::kMissing);
    EXPECT_EQ(fill[11], comp::kMissing);
    EXPECT_EQ(w->label[1]->toolTip(), QStringLiteral("Всего - 1 шт."));
    EXPECT_EQ(w->label[5]->toolTip(), QStringLiteral("Всего - 2 шт."));
    EXPECT_EQ(w->label[4]->toolTip(), QString());
    EXPECT_EQ(w->Comp[5][0], QStringLiteral("2"));
    EXPECT_EQ(w->Comp[3][0], QString());
    EXPECT_EQ(w->Comp[1][1], QStringLiteral("socket"));

    // The picture tints: reddish where missing, greenish where found.
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    ASSERT_TRUE(shot.save(screenshotPath(QStringLiteral("orders_comp"))));
    const QImage pic = w->Picture1->grab().toImage();
    const QColor missing = pic.pixelColor(CompPicture::ShapeRect(11).topLeft() + QPoint(1, 1));
    const QColor found = pic.pixelColor(CompPicture::ShapeRect(5).topLeft() + QPoint(1, 1));
    EXPECT_GT(missing.red(), missing.green());
    EXPECT_GT(found.green(), found.red());

    // A later activation recounts; a part no longer found keeps its tint.
    setPrice({});
    ViewZakaz();
    w->Form_Activate();
    EXPECT_EQ(w->Picture1->fill[5], comp::kFound);
    EXPECT_EQ(w->Comp[5][0], QString());
    EXPECT_EQ(ShowComp(main.get()), w);
    w->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmComp* again = ShowComp(main.get());
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->Picture1->fill[5], comp::kMissing);
}
