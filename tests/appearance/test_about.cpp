#include "appearance_fixture.h"

#include <QWindow>

#include "platform/picturebox.h"
#include "platform/textnum.h"
#include "version.h"
#include "platform/gradbutton.h"

#include <QLabel>
#include <QTimer>
#include <QUrl>

namespace vendaro::test {
namespace {

using About_ = AppearanceFixture;

// Whether a row of the visible credits holds anything but black.
bool RowLit(const PictureBox& pic, int y)
{
    for (int x = 0; x < pic.scaleWidth(); ++x)
        if (pic.Point(x, y) != 0)
            return true;
    return false;
}

TEST_F(About_, TheCreditsAreDrawnInTheirOrder)
{
    frmAbout box(main.get());
    box.SetAbout();
    const QString v = QStringLiteral("Vendaro v") + QString::fromLatin1(VENDARO_VERSION);
    const std::vector<QString> expected = {
        "picture Picture3 center", "space 17",
        "text Программа для автоматизации работы", "text в фирме продающей компьютеры или",
        "text другую бытовую технику!",
        "space 15", "line 1", "space 15",
        "text Разработчики:", "space 15",
        "picture Picture1 free", "text Программирование: команда Vendaro", "space 20",
        "picture Picture1 free", "text Оформление: команда Vendaro", "space 20",
        "picture Picture1 free", "text Испытания: команда Vendaro", "space 20",
        "picture Picture1 free", "text Справка: команда Vendaro", "space 30",
        "line 1", "space 10",
        "text А также благодарность:", "space 5",
        "text нашим пользователям за их замечания,", "space 5",
        "text всем, кто испытывал программу,", "space 5",
        "text авторам свободных программ и библиотек.", "space 10",
        "line 1", "space 30",
        "picture Picture2 center", "space 10",
        "text " + v, "text Все права защищены.", "text Команда Vendaro", "space 5",
        "text ", "text ", "space 50",
    };
    EXPECT_EQ(box.calls(), expected);
    EXPECT_EQ(box.versionText(), QStringLiteral("3.0.0"));
    // The buffer's height in window units is 15 times the cursor of the last text.
    EXPECT_EQ(box.bufferHeightUnits() % 15, 0);
    EXPECT_EQ(box.bufferHeightUnits() / 15 + 50, box.cursor());
    EXPECT_EQ(box.buffer().width(), 344);
}

TEST_F(About_, PlacementWords)
{
    frmAbout box(main.get());
    box.SetAbout();
    const int cursor = box.cursor();
    const auto calls = box.calls().size();
    // A word other than the four and the empty one draws nothing and keeps the cursor.
    box.AddText(QStringLiteral("x"), QBColor(15), 10, true, 0, 0, QStringLiteral("Center"));
    box.AddPicture(box.Picture1, 0, 0, vbSrcCopy, QStringLiteral("middle"));
    EXPECT_EQ(box.cursor(), cursor);
    EXPECT_EQ(box.calls().size(), calls);
    // "free" and empty keep the cursor; "left" moves it by the text's height plus 2.
    box.AddText(QStringLiteral("x"), QBColor(15), 10, true, 5, 0, QStringLiteral("free"));
    box.AddText(QStringLiteral("x"), QBColor(15), 10, true, 5, 7, QString());
    EXPECT_EQ(box.cursor(), cursor);
    box.AddText(QStringLiteral("x"), QBColor(15), 10, true, 0, 0, QStringLiteral("left"));
    EXPECT_EQ(box.cursor(), cursor + QFontMetrics(FixedFont(10, true)).height() + 2);
    // A picture moves it by about 94 % of its height: 95 rows give 89.
    const int before = box.cursor();
    box.AddPicture(box.Picture3, 0, 0, vbSrcCopy, QStringLiteral("right"));
    EXPECT_EQ(box.cursor(), before + 89);
}

TEST_F(About_, TheScrollWrapsToJustBelowTheVisibleArea)
{
    frmAbout box(main.get());
    box.SetAbout();
    EXPECT_EQ(box.restartOffset(), -150);
    EXPECT_EQ(box.offset(), -150);
    box.ShowScroll();
    EXPECT_EQ(box.offset(), -149);
    EXPECT_FALSE(RowLit(*box.PicMain, 0));
    EXPECT_FALSE(RowLit(*box.PicMain, 144));
    // The title comes in from below.
    for (int i = 0; i < 149 - 140; ++i)
        box.ShowScroll();
    EXPECT_EQ(box.offset(), -140);
    EXPECT_TRUE(RowLit(*box.PicMain, 144));
    EXPECT_FALSE(RowLit(*box.PicMain, 139));

    const int last = box.bufferHeightUnits() / 15;
    while (box.offset() < last + 10)
        box.ShowScroll();
    EXPECT_EQ(box.offset(), last + 10);
    // Past the last line only black is left.
    for (int y = 0; y < 145; ++y)
        ASSERT_FALSE(RowLit(*box.PicMain, y)) << y;
    box.ShowScroll();
    EXPECT_EQ(box.offset(), -150);
}

TEST_F(About_, ShownItScrollsAndClosedItStops)
{
    ShowAbout();
    QPointer<frmAbout> box = About().box;
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box->size(), QSize(426, 167));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("О программе"));
    ASSERT_TRUE(runUntil([&] { return !box->calls().empty(); }, 1000));
    EXPECT_EQ(box->offset(), -150);
    ASSERT_TRUE(runUntil([&] { return box->offset() > -140; }, 3000));
    const int at = box->offset();
    runFor(400);
    // About one pixel per 40 ms.
    EXPECT_GE(box->offset() - at, 5);
    EXPECT_LE(box->offset() - at, 12);

    // An activation starts the credits again.
    box->Form_Activate();
    EXPECT_EQ(box->offset(), -150);

    // Shown again while open: the same box.
    ShowAbout();
    EXPECT_EQ(About().box, box);

    // Closed while it scrolls: it goes, and nothing draws into it after.
    runFor(100);
    box->close();
    runUntil([&] { return box.isNull(); }, 1000);
    EXPECT_TRUE(box.isNull());
    runFor(100);
}

TEST_F(About_, TheClosingEndsTheScroll)
{
    ShowAbout();
    frmAbout* box = About().box;
    ASSERT_TRUE(runUntil([&] { return !box->calls().empty() && box->offset() > -145; }, 3000));
    program.state<StartupState>().Closing = -1;
    runFor(60);
    const int at = box->offset();
    runFor(200);
    EXPECT_EQ(box->offset(), at);
    EXPECT_FALSE(box->scrollTimer->isActive());
}

TEST_F(About_, TheLinkOpensOnlyAWebAddress)
{
    std::vector<QUrl> opened;
    About().openUrl = [&](const QUrl& u) {
        opened.push_back(u);
        return true;
    };
    struct Case {
        const char *setting, *shown;
    } cases[] = {
        {"", ""},
        {"https://vendaro.example.org/", "https://vendaro.example.org/"},
        {"  http://example.org/about  ", "http://example.org/about"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"/usr/bin/xterm", ""},
        {"https://", ""},
    };
    for (const auto& c : cases) {
        put("AboutUrl", QString::fromUtf8(c.setting));
        opened.clear();
        frmAbout box(main.get());
        box.Form_Load();
        EXPECT_EQ(box.Label1->text(), QString::fromUtf8(c.shown)) << c.setting;
        box.Label1_Click();
        if (*c.shown) {
            ASSERT_EQ(opened.size(), 1u) << c.setting;
            EXPECT_EQ(opened[0].toString(), QString::fromUtf8(c.shown));
        } else {
            EXPECT_TRUE(opened.empty()) << c.setting;
        }
    }
    // The toolbar's "About" shows the box.
    main->cmdAbout->click();
    EXPECT_TRUE(About().box && About().box->isVisible());
}

// The name down the side picture and the drawing beside it: no pixel of the tag or of the
// boxes lies within the name's letters.
TEST(AboutPictures, TheSideNameStandsClearOfTheDrawing)
{
    const QImage img = AboutSidePicture();
    ASSERT_TRUE(img.save(screenshotPath(QStringLiteral("appearance_about_side"))));
    // The letters' own pixels: white over the green ground, grey to the eye.
    auto letter = [](QRgb c) {
        return qRed(c) > 150 && std::abs(qRed(c) - qBlue(c)) < 12 && qGreen(c) - qRed(c) < 35;
    };
    // The tag's yellow and the three boxes' colours.
    auto drawing = [](QRgb c) {
        const QRgb rgb = c & 0xffffff;
        return (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 100) || rgb == 0xc0ffc0 ||
               rgb == 0xffffc0 || rgb == 0xafbbc9;
    };
    QRect letters;
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x)
            if (letter(img.pixel(x, y)))
                letters |= QRect(x, y, 1, 1);
    ASSERT_GT(letters.height(), 60);  // the whole name, top to bottom
    int inside = 0;
    for (int y = letters.top() - 1; y <= letters.bottom() + 1; ++y)
        for (int x = letters.left() - 1; x <= letters.right() + 1; ++x)
            inside += drawing(img.pixel(x, y));
    EXPECT_EQ(inside, 0) << "letters at " << letters.x() << "," << letters.y() << " "
                         << letters.width() << "x" << letters.height();
}

// The about box and the tips box ask the window manager for a title and a close button only,
// as a toolbar window, the one kind that openbox draws without minimise and maximise (seen by
// hand under Xvfb with openbox).
TEST_F(About_, TheBoxesShowNoMinimiseOrMaximiseButton)
{
    ShowAbout();
    Settings().ShowTips = 1;
    ShowTipsDialog();
    for (QWidget* box : {static_cast<QWidget*>(About().box.data()), static_cast<QWidget*>(Tips().box.data())}) {
        ASSERT_TRUE(box && box->windowHandle());
        const Qt::WindowFlags f = box->windowHandle()->flags();
        EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << box->objectName().toStdString();
        EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
        EXPECT_EQ(box->windowHandle()->property("_q_xcb_wm_window_type").toInt(), 0x8);
    }
}

TEST_F(About_, OnlyMakesPicturesOfTheScroll)
{
    put("AboutUrl", QStringLiteral("https://vendaro.example.org/"));
    frmAbout box(main.get());
    box.Form_Load();
    box.SetAbout();
    for (int i = 0; i < 150; ++i)
        box.ShowScroll();
    shot(box, QStringLiteral("appearance_about_top"));
    for (int i = 0; i < 130; ++i)
        box.ShowScroll();
    shot(box, QStringLiteral("appearance_about_middle"));
    QImage buf = box.buffer();
    ASSERT_TRUE(buf.save(screenshotPath(QStringLiteral("appearance_about_buffer"))));
}

} // namespace
} // namespace vendaro::test
