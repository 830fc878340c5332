/*
 * Checks how skin names, clock kinds and a form colour kept as text in the settings turn into
 * colours and drawing on the main window. The tests store values with put(), run InitSkinLists,
 * ApplySkins or ApplyButtonSkin, and then read back the widgets, the shared Skins() state and the
 * settings, which must change only when the user makes a choice. Plain TEST cases cover the
 * lookups that need no window. The later tests render buttons into images and measure pixels, with
 * helper functions for stray drawing and for the contrast along an icon's edge, and also save
 * screenshots.
 */
#include "appearance_fixture.h"

#include "platform/gradbutton.h"
#include "platform/picturebox.h"
#include "platform/textnum.h"

#include <QComboBox>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

#include <cmath>
#include <functional>

namespace vendaro::test {
namespace {

using Skins_ = AppearanceFixture;

// Command1 has its colour read from the Button role of its palette, converted to the same integer
// form that BackColor() gives.
int32_t StripColour(const Main& m) { return FromQColor(m.Command1->palette().color(QPalette::Button)); }

TEST(SkinTable, NamesAreFoundOnlyWhenExactlyAsListed)
{
    // Fatal on a mismatch, because rows 0 and 31 are indexed right after it.
    ASSERT_EQ(SkinTable().size(), 32u);
    EXPECT_EQ(QString::fromUtf8(SkinTable()[0].name), QStringLiteral("По умолчанию"));
    EXPECT_EQ(QString::fromUtf8(SkinTable()[31].name), QStringLiteral("Ребристый зеленый круг"));
    // The rows with -1 differ from a listed name by letter case, a trailing blank or a doubled
    // blank, so a lookup that trims, folds case or simplifies blanks would fail here.
    struct Case {
        const char* name;
        int row;  // -1: none
    } cases[] = {
        {"По умолчанию", 0},
        {"По умолчанию (шрифт белый)", 1},
        {"Медь - круг", 8},
        {"Медь - квадрат", 12},
        {"Синий круг наоборот", 23},
        {"по умолчанию", -1},
        {"Медь - круг ", -1},
        {"Медь  - круг", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        // Compared by address: the result has to point into the table itself, not at an equal
        // copy, so SkinTable() must hand out the same storage on each call.
        const Skin* s = FindSkin(QString::fromUtf8(c.name));
        if (c.row < 0)
            EXPECT_EQ(s, nullptr) << c.name;
        else
            EXPECT_EQ(s, &SkinTable()[size_t(c.row)]) << c.name;
    }
    // Near twins keep their own accents.
    EXPECT_EQ(FindSkin(QStringLiteral("Медь - круг"))->accent, RGB(0, 0, 255));
    EXPECT_EQ(FindSkin(QStringLiteral("Медь - квадрат"))->accent, RGB(255, 255, 0));
    EXPECT_EQ(FindSkin(QStringLiteral("Синий круг наоборот"))->accent, RGB(255, 0, 0));
    EXPECT_EQ(FindSkin(QStringLiteral("Красный круг наоборот"))->caption, RGB(128, 128, 0));
}

TEST(SkinTable, ClockKindsFallBackToThePlainAnalogClock)
{
    ASSERT_EQ(ClockKinds().size(), 7u);
    EXPECT_EQ(ClockKinds()[0], QStringLiteral("Нет часов"));
    EXPECT_EQ(ClockKindFor(QStringLiteral("Цифровые часы (белые)")), QStringLiteral("Цифровые часы (белые)"));
    // Anything that is not an exact match becomes the plain analog clock, even "Нет часов " with
    // its trailing blank, which does not count as "no clock".
    for (const char* other : {"цифровые часы", "", "Нет часов ", "Аналоговые"})
        EXPECT_EQ(ClockKindFor(QString::fromUtf8(other)), QStringLiteral("Аналоговые часы")) << other;
}

TEST(FormColor, StoredTextsGiveTheirColours)
{
    // Three different colours are planted so that each system colour case below shows which
    // palette role it was read from.
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    pal.setColor(QPalette::Active, QPalette::Midlight, QColor(4, 5, 6));
    pal.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
    // Plain numbers hold red in the lowest byte: 1081344 is 0x108000, so red 0, green 128, blue
    // 16. 16777215 is the largest such value and one more gives the default. Negative numbers with
    // only the top bit and a small index set name a system colour: -2147483648 + 5 = -2147483643
    // is index 5. A number that fits neither form gives the default, while text without a number
    // gives black.
    struct Case {
        const char* text;
        int32_t colour;
    } cases[] = {
        {"1081344", 0x108000},
        {"255", 255},
        {"16777215", 0xFFFFFF},
        {"12.5", 12},          // half to even
        {"13.5", 14},
        {"  42abc", 42},
        {"abc", 0},            // no leading number: black
        {"", 0},
        {"16777216", kDefaultFormColor},
        {"1099511627776", kDefaultFormColor},   // 2^40
        {"-1", kDefaultFormColor},
        {"-2147483649", kDefaultFormColor},     // beyond 32 bits
        {"-2147483643", RGB(1, 2, 3)},          // system colour 5: window
        {"-2147483648", RGB(4, 5, 6)},          // system colour 0: scroll bar
        {"-2147483633", RGB(7, 8, 9)},          // system colour 15: button face
        {"-2147483623", kDefaultFormColor},     // 25: no such role
        {"-2147483600", kDefaultFormColor},     // past the last role
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormColorValue(QString::fromUtf8(c.text), pal), c.colour) << c.text;
}

TEST_F(Skins_, FirstStartShowsTheDefaultsAndWritesNothing)
{
    InitSkinLists();
    const int32_t form = RGB(0, 128, 16);
    EXPECT_EQ(main->BackColor(), form);
    // The tab widget's colour is read as a property by name, so a misspelt name would yield an
    // invalid QVariant and 0 here, not a compile error.
    EXPECT_EQ(main->SSTab1->property("BackColor").toInt(), form);
    EXPECT_EQ(StripColour(*main), form);
    EXPECT_EQ(main->PicTime->backColor(), form);
    // With this skin both gradient colours equal the form colour, so the four buttons blend into
    // the window.
    for (GradButton* b : {main->cmdImport, main->cmdUpdate, main->cmdHelp, main->cmdAbout}) {
        EXPECT_EQ(b->Color1(), form);
        EXPECT_EQ(b->Color2(), form);
        EXPECT_EQ(b->ForeColor(), RGB(255, 255, 255));
        EXPECT_EQ(b->AccentColor(), RGB(255, 255, 0));
        EXPECT_EQ(b->Band(), 1.0);
        EXPECT_EQ(b->Shape(), 0);
        EXPECT_EQ(b->Mode(), 0);
    }
    // A missing setting and an unknown name have different defaults: nothing stored gives the
    // white-caption skin and the clock with a hint, while an unrecognised name falls back to "По
    // умолчанию" and "Аналоговые часы".
    EXPECT_EQ(main->Combo10->currentText(), QStringLiteral("По умолчанию (шрифт белый)"));
    EXPECT_EQ(main->Combo11->currentText(), QStringLiteral("Аналоговые часы (с подсказкой)"));
    EXPECT_EQ(Skins().ClockKind, QStringLiteral("Аналоговые часы (с подсказкой)"));
    for (const char* key : {"SkinButton", "SkinClock", "FormColor"})
        EXPECT_EQ(setting(QString::fromUtf8(key)), QStringLiteral("<none>")) << key;

    // Run again, the lists hold the same items once.
    InitSkinLists();
    // The items are compared in order as well as counted, because list index and table row are
    // used interchangeably; index 0 of Combo11, for one, is taken as "Нет часов" in a later test.
    ASSERT_EQ(main->Combo10->count(), 32);
    ASSERT_EQ(main->Combo11->count(), 7);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(main->Combo10->itemText(i), QString::fromUtf8(SkinTable()[size_t(i)].name));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(main->Combo11->itemText(i), ClockKinds()[size_t(i)]);
}

TEST_F(Skins_, PropertiesArePutInTheirOrder)
{
    put("SkinButton", QStringLiteral("Медь - круг"));
    // Both vectors grow in the same callback, so puts[i] and values[i] describe the same
    // assignment.
    std::vector<std::pair<QString, int>> puts;
    std::vector<QVariant> values;
    Skins().onPut = [&](QObject* o, int id, const QVariant& v) {
        puts.emplace_back(o->objectName(), id);
        values.push_back(v);
    };
    ApplySkins();
    std::vector<std::pair<QString, int>> expected = {
        {"Main", -501}, {"SSTab1", -501}, {"Command1", -501}, {"PicTime", -501}};
    // Four window puts and then eight for each of four buttons make 36. One button is finished
    // before the next begins, and comparing the whole vector catches a missing, extra or swapped
    // put.
    for (const char* b : {"cmdImport", "cmdUpdate", "cmdHelp", "cmdAbout"})
        for (int id : {0x6803001E, 0x6803001D, -513, 0x68030010, 0x68030020, 0x6803001C,
                       0x6803001B, 0x6803000F})
            expected.emplace_back(QString::fromLatin1(b), id);
    EXPECT_EQ(puts, expected);
    // The value types the control takes: reals for A and the band, integers for the others.
    ASSERT_EQ(values.size(), expected.size());
    // Indexes 0 to 3 are the window puts, so 4 is cmdImport's first id, 0x6803001E. Likewise 8 is
    // 0x68030020, 9 is 0x6803001C and 10 is 0x6803001B. Adding a put before these shifts all of
    // the indexes.
    EXPECT_EQ(values[4].toInt(), RGB(204, 54, 0));
    EXPECT_EQ(values[8].typeId(), QMetaType::Double);
    EXPECT_EQ(values[9].typeId(), QMetaType::Double);
    EXPECT_EQ(values[9].toDouble(), 7.0);
    EXPECT_EQ(values[10].typeId(), QMetaType::Int);
    EXPECT_EQ(values[10].toInt(), 1);
}

TEST_F(Skins_, UnknownNamesTakeTheirFallbacksWithoutBeingStored)
{
    InitSkinLists();
    struct Case {
        const char *skin, *clock, *shownSkin, *shownClock;
        int32_t caption;
    } cases[] = {
        {"по умолчанию", "аналоговые часы", "По умолчанию", "Аналоговые часы", RGB(0, 0, 0)},
        {"Космос", "Солнечные часы", "По умолчанию", "Аналоговые часы", RGB(0, 0, 0)},
        {"Золото - квадрат", "Цифровые часы (с миганием)", "Золото - квадрат",
         "Цифровые часы (с миганием)", RGB(0, 0, 255)},
    };
    // ApplySkins reads the settings afresh each time, so the cases can share one window. The last
    // case has two valid names and shows that the fallback does not swallow them.
    for (const auto& c : cases) {
        put("SkinButton", QString::fromUtf8(c.skin));
        put("SkinClock", QString::fromUtf8(c.clock));
        ApplySkins();
        EXPECT_EQ(main->Combo10->currentText(), QString::fromUtf8(c.shownSkin)) << c.skin;
        EXPECT_EQ(main->Combo11->currentText(), QString::fromUtf8(c.shownClock)) << c.clock;
        EXPECT_EQ(Skins().ClockKind, QString::fromUtf8(c.shownClock));
        EXPECT_EQ(main->cmdHelp->ForeColor(), c.caption) << c.skin;
        // The unknown text stays in the settings as it was; the fallback affects what is shown and
        // ClockKind, not what is stored.
        EXPECT_EQ(setting("SkinButton"), QString::fromUtf8(c.skin));
        EXPECT_EQ(setting("SkinClock"), QString::fromUtf8(c.clock));
    }
    // A form colour that is text: black, and the strip skins follow it.
    put("FormColor", QStringLiteral("зеленый"));
    put("SkinButton", QStringLiteral("По умолчанию"));
    // "зеленый" has no leading number, so it reads as 0 and not as the default colour; the
    // button's Color1 is 0 too because this skin borrows the form colour.
    ApplySkins();
    EXPECT_EQ(main->BackColor(), 0);
    EXPECT_EQ(main->cmdImport->Color1(), 0);
    EXPECT_EQ(setting("FormColor"), QStringLiteral("зеленый"));
}

TEST_F(Skins_, OnlyAChoiceFromTheListIsStored)
{
    InitSkinLists();
    // Typing alone chooses nothing.
    main->Combo10->setEditText(QStringLiteral("Медь - круг"));
    main->Combo11->setEditText(QStringLiteral("Нет часов"));
    // Lets queued events run first, so that a handler reacting late to the edited text would be
    // caught by the checks below.
    QApplication::processEvents();
    EXPECT_EQ(setting("SkinButton"), QStringLiteral("<none>"));
    EXPECT_EQ(setting("SkinClock"), QStringLiteral("<none>"));
    EXPECT_EQ(main->Combo10->count(), 32);

    const int copper = main->Combo10->findText(QStringLiteral("Медь - круг"));
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it itself. The index is set first so that the handler finds the combo box in the state
    // a real choice would leave.
    main->Combo10->setCurrentIndex(copper);
    emit main->Combo10->activated(copper);
    EXPECT_EQ(setting("SkinButton"), QStringLiteral("Медь - круг"));
    EXPECT_EQ(main->cmdUpdate->Color1(), RGB(204, 54, 0));
    EXPECT_EQ(main->cmdUpdate->Shape(), 1);

    main->Combo11->setCurrentIndex(0);
    emit main->Combo11->activated(0);
    EXPECT_EQ(setting("SkinClock"), QStringLiteral("Нет часов"));
    EXPECT_EQ(Skins().ClockKind, QStringLiteral("Нет часов"));
    // The form colour cleared the clock area and nothing draws into it.
    DrawClock(true);
    EXPECT_EQ(main->PicTime->Point(52, 24), RGB(0, 128, 16));
}

// Answers are queued before each click, and calls() records what each dialog was opened with.
TEST_F(Skins_, TheColourDialogStartsFromItsLastColourAndACancelChangesNothing)
{
    put("SkinButton", QStringLiteral("Фиксация"));
    InitSkinLists();
    dialogs.push(DialogAnswer::cancel());
    main->Command25_Click();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].colour, 0);  // not preset with the form colour
    EXPECT_EQ(setting("FormColor"), QStringLiteral("<none>"));

    // Stored as a decimal number: 10 + 20 * 256 + 200 * 65536 = 13112330.
    const int32_t chosen = RGB(10, 20, 200);
    dialogs.push(DialogAnswer::pick(chosen));
    main->Command25_Click();
    EXPECT_EQ(setting("FormColor"), QString::number(chosen));
    EXPECT_EQ(main->BackColor(), chosen);
    EXPECT_EQ(main->PicTime->backColor(), chosen);
    // The "Фиксация" skins take the window colour.
    EXPECT_EQ(main->cmdAbout->Color1(), chosen);
    EXPECT_EQ(main->cmdAbout->Color2(), chosen);
    EXPECT_EQ(main->cmdAbout->Mode(), 2);

    // The same colour again: nothing is written or applied.
    put("FormColor", QStringLiteral("1081344"));
    // The altered setting is a marker. If the click wrote the colour, the text would turn back to
    // 13112330; if it applied the settings, the form would become 1081344. The dialog opening with
    // the chosen colour also shows that it remembers its last pick and does not read the setting.
    dialogs.push(DialogAnswer::pick(chosen));
    main->Command25_Click();
    EXPECT_EQ(dialogs.calls()[2].colour, chosen);
    EXPECT_EQ(setting("FormColor"), QStringLiteral("1081344"));
    EXPECT_EQ(main->BackColor(), chosen);
}

// What a button draws outside its body: on a background of its own colour, every pixel past
// the outline (a round body's circle, a square body's rectangle) keeps that colour.
int PixelsOutsideTheBody(GradButton& b)
{
    // This format has no alpha, so pixel() returns fully opaque values that compare directly with
    // qRgb().
    QImage img(b.size(), QImage::Format_RGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    img.fill(magenta);
    // DrawChildren without DrawWindowBackground keeps the widget's own background from being
    // painted over the magenta, which would make every pixel look drawn on.
    b.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRectF body = QRectF(b.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // One pixel of slack for the smoothed outline. For a round button 49 pixels wide the body is
    // 46 wide and r is 23 + 1 = 24. The middle pixel of the left edge lies exactly 24 from the
    // centre and is not outside; the corner pixel, about 34 away, is.
    const double r = std::min(body.width(), body.height()) / 2 + 1.0;
    int outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Distances are measured from pixel centres, which keeps the test symmetric on
            // opposite sides.
            const QPointF c(x + 0.5, y + 0.5);
            const bool out = b.Shape() == GradButton::ShapeCircle
                                 ? std::hypot(c.x() - body.center().x(), c.y() - body.center().y()) > r
                                 : !body.adjusted(-1, -1, 1, 1).contains(c);
            outside += out && img.pixel(x, y) != magenta;
        }
    return outside;
}

TEST_F(Skins_, CaptionsStayInsideTheButtonsOfEverySkin)
{
    // Every skin keeps the four captions inside the 735 x 735 twips of their buttons.
    InitSkinLists();
    for (const Skin& skin : SkinTable()) {
        put("SkinButton", QString::fromUtf8(skin.name));
        ApplyButtonSkin();
        for (GradButton* b : {main->cmdImport, main->cmdUpdate, main->cmdHelp, main->cmdAbout}) {
            EXPECT_EQ(b->size(), QSize(Px(735), Px(735)));
            EXPECT_EQ(PixelsOutsideTheBody(*b), 0) << skin.name << " " << b->text().toStdString();
        }
    }
    // A round button already drawn keeps its caption inside, in no larger a face than its own,
    // after a longer caption, another face or a smaller size.
    put("SkinButton", QStringLiteral("Медь - круг"));
    ApplyButtonSkin();
    GradButton* round = main->cmdAbout;
    ASSERT_EQ(round->Shape(), GradButton::ShapeCircle);
    // The changes add up on the same button: the smaller face is tried with the longer caption,
    // and the smaller size with both.
    const std::function<void()> changes[] = {
        [&] { round->setText(QStringLiteral("Помощь")); },
        [&] {
            QFont f = round->font();
            f.setPointSizeF(6);
            round->setFont(f);
        },
        [&] { round->resize(Px(650), Px(650)); },
    };
    for (const auto& change : changes) {
        // This check also draws the button in its old state, so a layout kept from that drawing
        // and not renewed after the change would show up in the next check.
        ASSERT_EQ(PixelsOutsideTheBody(*round), 0);
        change();
        EXPECT_EQ(PixelsOutsideTheBody(*round), 0) << round->text().toStdString() << " "
                                                   << round->font().pointSizeF() << " " << round->width();
        // layout().font is the face actually used for the caption, font() the one asked for;
        // fitting may shrink the caption but not enlarge it.
        EXPECT_LE(round->layout().font.pointSizeF(), round->font().pointSizeF());
    }

    main->SSTab1->setCurrentIndex(Main::TabSettings);
    main->show();
    struct Case {
        const char *skin, *file;
        int32_t form;
    } cases[] = {
        {"По умолчанию (шрифт белый)", "skin_default_white", kDefaultFormColor},
        {"Медь - круг", "skin_copper_circle", RGB(64, 64, 128)},
        {"Серебро - квадрат", "skin_silver_square", RGB(0, 128, 128)},
    };
    // Both settings are stored before InitSkinLists, which applies them together with the lists.
    for (const auto& c : cases) {
        put("SkinButton", QString::fromUtf8(c.skin));
        put("FormColor", QString::number(c.form));
        InitSkinLists();
        // A fixed time puts the clock in the same position in each run's pictures; it has to be
        // set before DrawClock reads it.
        Clock().now = [] { return QTime(10, 9, 30); };
        DrawClock(true);
        QApplication::processEvents();
        shot(*main, QStringLiteral("appearance_") + QString::fromLatin1(c.file));
        shot(*main->cmdImport, QStringLiteral("appearance_button_") + QString::fromLatin1(c.file));
        EXPECT_EQ(main->Combo10->currentText(), QString::fromUtf8(c.skin));
    }
}

double Luminance(QRgb c)
{
    // Undoes the sRGB curve, since light adds up linearly only after that. The weights sum to 1,
    // so black gives 0 and white gives 1.
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(qRed(c) / 255.0) + 0.7152 * lin(qGreen(c) / 255.0) + 0.0722 * lin(qBlue(c) / 255.0);
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, black on white gives 1.05 / 0.05 = 21, and the added 0.05 keeps black from dividing
    // by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The share of the icon's edge where the icon's own pixel and the pixel just outside it differ
// clearly in lightness: how much of its shape the eye can follow.
double LegibleEdge(GradButton& b)
{
    const QImage shown = b.grab().toImage();
    const QRect at = b.layout().icon;
    // The icon is rendered again at its laid-out size, so mask pixel (x, y) corresponds to pixel
    // (at.x() + x, at.y() + y) of the grabbed button.
    const QImage mask = b.icon().pixmap(at.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    // Solid pixels must also be strong in red, so white or other bright parts count as the icon's
    // shape and dark parts are left out.
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < mask.width() && y < mask.height() && qAlpha(mask.pixel(x, y)) >= 200 &&
               qRed(mask.pixel(x, y)) >= 200;
    };
    // Beyond the mask counts as clear, so a shape touching the icon's border still has an edge
    // there. Alpha from 61 to 199 is neither solid nor clear, which leaves smoothed pixels out of
    // the count.
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= mask.width() || y >= mask.height() || qAlpha(mask.pixel(x, y)) <= 60;
    };
    int edges = 0, clearOnes = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            if (!opaque(x, y))
                continue;
            // Each solid pixel can add up to four edges, one per clear neighbour. A lone pixel
            // with enough contrast on three sides gives 3 / 4 = 0.75, below the 0.8 the test asks
            // for.
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                if (!clear(x + d.x(), y + d.y()))
                    continue;
                ++edges;
                // Contrast is taken from the grabbed button, not the mask, because what matters is
                // the icon against the gradient really painted behind it.
                clearOnes += Contrast(shown.pixel(at.x() + x, at.y() + y),
                                      shown.pixel(at.x() + x + d.x(), at.y() + y + d.y())) >= 2.5;
            }
        }
    // An icon without any countable edge scores 0 and so fails the test instead of passing
    // unnoticed.
    return edges ? double(clearOnes) / edges : 0;
}

TEST_F(Skins_, EverySkinKeepsItsIconsLegible)
{
    // All 32 skins side by side for a person to look at.
    QImage sheet(8 * 56, 4 * 56, QImage::Format_RGB32);
    sheet.fill(ToQColor(kDefaultFormColor));
    InitSkinLists();
    for (size_t i = 0; i < SkinTable().size(); ++i) {
        put("SkinButton", QString::fromUtf8(SkinTable()[i].name));
        ApplyButtonSkin();
        for (GradButton* b : {main->cmdImport, main->cmdUpdate, main->cmdHelp, main->cmdAbout}) {
            ASSERT_FALSE(b->icon().isNull());
            const double legible = LegibleEdge(*b);
            // The message counts skins from 1, so skin 9 is table row 8.
            EXPECT_GE(legible, 0.8) << legible << " skin " << i + 1 << " " << SkinTable()[i].name << " "
                                           << b->text().toStdString();
        }
        const QImage b = main->cmdHelp->grab().toImage();
        // Eight cells of 56 pixels to a row: i = 9 lands in column 1, row 1, at (59, 59). The
        // temporary painter ends with the statement, so the sheet is not being painted on when it
        // is scaled and saved.
        QPainter(&sheet).drawImage(int(i % 8) * 56 + 3, int(i / 8) * 56 + 3, b);
    }
    ASSERT_TRUE(sheet.scaled(sheet.size() * 2).save(
        screenshotPath(QStringLiteral("appearance_all_skins"))));
}

} // namespace
} // namespace vendaro::test
