/*
 * Reads the stored form colour, button skin and clock kind and puts them on the main window. A
 * choice in the panel is saved first, then ApplySkins reads everything back from the settings, so
 * start-up and a click take the same path. Its order matters: some skins take their colours from
 * the background that ApplyFormColor has just set. Colours and button values pass through
 * PutProperty, which informs the onPut watcher, while the clock kind is kept in SkinState, where
 * the clock's drawing looks it up.
 */
#include "appearance/skins.h"

#include "platform/dialogs.h"
#include "platform/gradbutton.h"
#include "platform/listboxes.h"
#include "platform/picturebox.h"
#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>
#include <optional>

namespace vendaro {

namespace {

constexpr auto F = SkinColour::Fixed;
constexpr int32_t kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kBlue = RGB(0, 0, 255),
                  kRed = RGB(255, 0, 0), kYellow = RGB(255, 255, 0), kOlive = RGB(128, 128, 0);

const QString kSkinButton = QStringLiteral("SkinButton");
const QString kSkinClock = QStringLiteral("SkinClock");
const QString kFormColor = QStringLiteral("FormColor");

QString Get(const QString& key, const QString& defaultValue)
{
    return GetSetting(kAppName, kSectionSetting, key, defaultValue);
}

// The system colour roles of the old platform, by their number, as the palette names them.
struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr int kSystemColours = 31;
// A stored system colour is this base plus the number of the colour, which makes it negative as an
// int32_t.
constexpr uint32_t kSystemColourBase = 0x80000000u;
std::optional<SystemRole> SystemColourRole(int index)
{
    using P = QPalette;
    // The position in the table is the colour's number, so the entry without a role has to keep
    // its place; removing it would shift those after it.
    static const std::optional<SystemRole> roles[kSystemColours] = {
        SystemRole{P::Active, P::Midlight},          // scroll bar
        SystemRole{P::Active, P::Dark},              // desktop
        SystemRole{P::Active, P::Highlight},         // active caption
        SystemRole{P::Inactive, P::Highlight},       // inactive caption
        SystemRole{P::Active, P::Window},            // menu
        SystemRole{P::Active, P::Base},              // window
        SystemRole{P::Active, P::Shadow},            // window frame
        SystemRole{P::Active, P::WindowText},        // menu text
        SystemRole{P::Active, P::Text},              // window text
        SystemRole{P::Active, P::HighlightedText},   // caption text
        SystemRole{P::Active, P::Button},            // active border
        SystemRole{P::Inactive, P::Button},          // inactive border
        SystemRole{P::Active, P::Dark},              // application workspace
        SystemRole{P::Active, P::Highlight},         // highlight
        SystemRole{P::Active, P::HighlightedText},   // highlight text
        SystemRole{P::Active, P::Button},            // button face
        SystemRole{P::Active, P::Mid},               // button shadow
        SystemRole{P::Disabled, P::WindowText},      // grey text
        SystemRole{P::Active, P::ButtonText},        // button text
        SystemRole{P::Inactive, P::HighlightedText}, // inactive caption text
        SystemRole{P::Active, P::Light},             // button highlight
        SystemRole{P::Active, P::Shadow},            // dark 3D shadow
        SystemRole{P::Active, P::Midlight},          // light 3D
        SystemRole{P::Active, P::ToolTipText},       // tooltip text
        SystemRole{P::Active, P::ToolTipBase},       // tooltip back
        std::nullopt,                                // (no role)
        SystemRole{P::Active, P::Link},              // hot-tracked item
        SystemRole{P::Active, P::Highlight},         // active caption gradient
        SystemRole{P::Inactive, P::Highlight},       // inactive caption gradient
        SystemRole{P::Active, P::Highlight},         // menu highlight
        SystemRole{P::Active, P::Window},            // menu bar
    };
    // Other negative values end here too: -1 less the base leaves 2147483647, far past the table.
    if (index < 0 || index >= kSystemColours)
        return std::nullopt;
    return roles[index];
}

// The dispatch ids of the gradient button and the back colour, by property name.
const char* PropertyName(int dispId)
{
    // An id not listed gives null, and PutProperty then answers false. kDispBackColor is not
    // listed because PutProperty hands it to PutBackColor beforehand.
    switch (dispId) {
    case kDispColor1: return "Color1";
    case kDispColor2: return "Color2";
    case kDispForeColor: return "ForeColor";
    case kDispAccent: return "AccentColor";
    case kDispParamA: return "ParamA";
    case kDispBand: return "Band";
    case kDispShape: return "Shape";
    case kDispMode: return "Mode";
    default: return nullptr;
    }
}

// Widgets keep their background in different places, so the type decides how it is set. False
// means that nothing was set, and the watcher is then not called.
bool PutBackColor(QObject* object, int32_t colour)
{
    if (auto* main = qobject_cast<Main*>(object)) {
        main->setBackColor(colour);
    } else if (auto* picture = qobject_cast<PictureBox*>(object)) {
        picture->setBackColor(colour);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
        // Qt returns false when it stores a property the class does not declare, so the result is
        // not used. Storing it does not repaint the tabs either, hence the update.
        tabs->setProperty("BackColor", colour);
        tabs->update();
    } else if (auto* button = qobject_cast<QPushButton*>(object)) {
        QPalette pal = button->palette();
        // All three groups are set so that the colour stays when the window loses the focus or the
        // button is disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, QPalette::Button, ToQColor(colour));
            pal.setColor(group, QPalette::Window, ToQColor(colour));
        }
        button->setPalette(pal);
    } else {
        return false;
    }
    return true;
}

// The background colour of a widget as the skins read it.
int32_t BackColorOf(const Main& m, const QWidget* w)
{
    if (w == &m)
        return m.BackColor();
    // This is the role PutBackColor writes on a push button, so a colour set there is read back
    // here.
    return FromQColor(w->palette().color(QPalette::Button));
}

void ShowInCombo(QComboBox* combo, const QString& text)
{
    if (!combo)
        return;
    // Showing the name in force is no choice: nothing is stored.
    const QSignalBlocker block(combo);
    // A text that is not in the list gives index -1, which clears the choice; an editable combo
    // still shows the text through the next call.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo->setEditText(text);
    // The name shows from its start.
    if (QLineEdit* edit = combo->lineEdit())
        edit->setCursorPosition(0);
}

} // namespace

// The names are also the values kept in the settings: after a rename, a stored old name is no
// longer found and the first row is used. Strip and window rows hold 0 for both colours because
// ApplyButtonSkin replaces them before use.
const std::array<Skin, 32>& SkinTable()
{
    constexpr auto S = SkinColour::Strip, W = SkinColour::Window;
    static const std::array<Skin, 32> table = {{
        {"По умолчанию", S, 0, 0, kBlack, kBlue, 0, 1, 0, 0},
        {"По умолчанию (шрифт белый)", S, 0, 0, kWhite, kYellow, 0, 1, 0, 0},
        {"Фиксация", W, 0, 0, kBlack, kBlue, 0, 1, 0, 2},
        {"Фиксация (шрифт белый)", W, 0, 0, kWhite, kBlue, 0, 1, 0, 2},
        {"Черно-белый круг", F, kWhite, RGB(128, 128, 128), kBlack, kBlue, 0, 3, 1, 0},
        {"Черно-белый квадрат", F, kWhite, RGB(128, 128, 128), kBlack, kBlue, 0, 3, 2, 0},
        {"Изумруд - круг", F, RGB(192, 255, 192), RGB(0, 128, 0), kWhite, kBlue, 0, 5, 1, 0},
        {"Серебро - круг", F, kWhite, RGB(175, 187, 201), kWhite, kBlue, 0, 5, 1, 0},
        {"Медь - круг", F, RGB(204, 54, 0), RGB(255, 192, 128), kWhite, kBlue, 0, 7, 1, 0},
        {"Золото - круг", F, RGB(255, 255, 192), RGB(192, 192, 0), kBlue, kRed, 0, 7, 1, 0},
        {"Изумруд - квадрат", F, RGB(192, 255, 192), RGB(0, 128, 0), kWhite, kBlue, 0, 5, 2, 0},
        {"Серебро - квадрат", F, kWhite, RGB(175, 187, 201), kWhite, kBlue, 0, 5, 2, 0},
        {"Медь - квадрат", F, RGB(204, 54, 0), RGB(255, 192, 128), kWhite, kYellow, 0, 7, 2, 0},
        {"Золото - квадрат", F, RGB(255, 255, 192), RGB(192, 192, 0), kBlue, kRed, 0, 7, 2, 0},
        {"Синий квадрат", F, RGB(0, 0, 192), kWhite, kBlack, kRed, 0, 3, 2, 0},
        {"Красный квадрат", F, RGB(192, 0, 0), kWhite, kBlack, kBlue, 0, 3, 2, 0},
        {"Зеленый квадрат", F, RGB(0, 192, 0), kWhite, kBlack, kBlue, 0, 3, 2, 0},
        {"Синий круг", F, RGB(0, 0, 192), kWhite, kBlack, kYellow, 0, 3, 1, 0},
        {"Красный круг", F, RGB(192, 0, 0), kWhite, kBlack, kYellow, 0, 3, 1, 0},
        {"Зеленый круг", F, RGB(0, 192, 0), kWhite, kBlack, kBlue, 0, 3, 1, 0},
        {"Синий квадрат наоборот", F, kWhite, RGB(0, 0, 192), kWhite, kYellow, 0, 3, 2, 0},
        {"Красный квадрат наоборот", F, kWhite, RGB(192, 0, 0), kWhite, kYellow, 0, 3, 2, 0},
        {"Зеленый квадрат наоборот", F, kWhite, RGB(0, 192, 0), kWhite, kYellow, 0, 3, 2, 0},
        {"Синий круг наоборот", F, kWhite, RGB(0, 0, 192), kOlive, kRed, 0, 3, 1, 0},
        {"Красный круг наоборот", F, kWhite, RGB(192, 0, 0), kOlive, kBlue, 0, 3, 1, 0},
        {"Зеленый круг наоборот", F, kWhite, RGB(0, 192, 0), kOlive, kBlue, 0, 3, 1, 0},
        {"Ребристый синий квадрат", F, RGB(0, 0, 192), kWhite, kBlack, kRed, 0, 5, 2, 0},
        {"Ребристый красный квадрат", F, RGB(192, 0, 0), kWhite, kBlack, kBlue, 0, 5, 2, 0},
        {"Ребристый зеленый квадрат", F, RGB(0, 192, 0), kWhite, kBlack, kBlue, 0, 5, 2, 0},
        {"Ребристый синий круг", F, RGB(0, 0, 192), kWhite, kBlack, kYellow, 0, 7, 1, 0},
        {"Ребристый красный круг", F, RGB(192, 0, 0), kWhite, kBlack, kYellow, 0, 7, 1, 0},
        {"Ребристый зеленый круг", F, RGB(0, 192, 0), kWhite, kBlack, kBlue, 0, 7, 1, 0},
    }};
    return table;
}

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid after the call.
const Skin* FindSkin(const QString& name)
{
    for (const Skin& s : SkinTable())
        if (name == QString::fromUtf8(s.name))
            return &s;
    return nullptr;
}

const std::array<QString, 7>& ClockKinds()
{
    // The order counts: ClockKindFor falls back to entry 1, and the panel lists the kinds as they
    // stand here.
    static const std::array<QString, 7> kinds = {
        kNoClock,
        QStringLiteral("Аналоговые часы"),
        QStringLiteral("Аналоговые часы (с подсказкой)"),
        QStringLiteral("Цифровые часы"),
        QStringLiteral("Цифровые часы (белые)"),
        QStringLiteral("Цифровые часы (с миганием)"),
        QStringLiteral("Цифровые часы (с миганием, белые)"),
    };
    return kinds;
}

// An unknown text gives the plain dial rather than no clock, so a damaged setting still leaves a
// clock on the window.
QString ClockKindFor(const QString& stored)
{
    for (const QString& kind : ClockKinds())
        if (stored == kind)
            return kind;
    return ClockKinds()[1];
}

// Values from 0 to 0xFFFFFF are plain colours and come back as they are, negative ones are looked
// up as system colours. 16777216, one above the limit, gives the default, as does a text without a
// usable number.
int32_t FormColorValue(const QString& text, const QPalette& palette)
{
    const std::optional<int32_t> n = RoundInt32(LeadingNumber(text));
    if (!n || *n > 0xFFFFFF)
        return kDefaultFormColor;
    if (*n >= 0)
        return *n;
    // For example, -2147483633 is 0x8000000F; less the base it leaves 15, the button face, which
    // is the palette's active Button colour.
    const std::optional<SystemRole> role = SystemColourRole(int(uint32_t(*n) - kSystemColourBase));
    if (!role)
        return kDefaultFormColor;
    return FromQColor(palette.color(role->group, role->role));
}

int32_t FormColorValue(const QString& text)
{
    // The application's palette is asked on each call, so a system colour follows a changed
    // desktop the next time the skins are applied.
    return FormColorValue(text, QGuiApplication::palette());
}

bool PutProperty(QObject* object, int dispId, const QVariant& value)
{
    // Callers pass widgets without checking them; one the window lacks is skipped here.
    if (!object)
        return false;
    bool done = false;
    if (dispId == kDispBackColor)
        done = PutBackColor(object, value.toInt());
    else if (const char* name = PropertyName(dispId))
        done = object->setProperty(name, value);
    // The watcher hears only of values that were taken: setProperty returns false for an
    // undeclared property or a value it cannot convert.
    if (done && Skins().onPut)
        Skins().onPut(object, dispId, value);
    return done;
}

SkinState& Skins() { return App().state<SkinState>(); }

void InitSkinLists()
{
    Main* m = App().main;
    if (!m || !m->Combo10 || !m->Combo11)
        return;
    {
        // The first item added to an empty combo becomes the current one, which would be signalled
        // as a change. Clearing first lets the function run again without doubling the entries.
        const QSignalBlocker b10(m->Combo10), b11(m->Combo11);
        m->Combo10->clear();
        m->Combo11->clear();
        for (const Skin& s : SkinTable())
            m->Combo10->addItem(QString::fromUtf8(s.name));
        for (const QString& kind : ClockKinds())
            m->Combo11->addItem(kind);
    }
    ApplySkins();
}

void ApplySkins()
{
    ApplyFormColor();
    ApplyButtonSkin();
    ApplyClockKind();
}

void ApplyFormColor()
{
    Main* m = App().main;
    if (!m)
        return;
    const int32_t colour = FormColorValue(Get(kFormColor, kDefaultFormColorText));
    // Command1 counts for more than its own look: its background is the colour source of the strip
    // skins.
    for (QObject* target : {static_cast<QObject*>(m), static_cast<QObject*>(m->SSTab1),
                            static_cast<QObject*>(m->Command1), static_cast<QObject*>(m->PicTime)})
        PutProperty(target, kDispBackColor, colour);
}

void ApplyButtonSkin()
{
    Main* m = App().main;
    if (!m)
        return;
    const QString stored = Get(kSkinButton, kDefaultSkin);
    YieldOnce();
    // The window may have gone while the loop ran.
    m = App().main;
    if (!m)
        return;
    const Skin* skin = FindSkin(stored);
    // A name that is not in the table falls back to the first row. The combo then shows that row's
    // name, while the setting keeps its old text.
    if (!skin)
        skin = &SkinTable()[0];
    int32_t c1 = skin->colour1, c2 = skin->colour2;
    // Both colours become the same background, that of Command1 or of the window. The value is a
    // copy, so these skins have to be applied again after each change of the form colour, as
    // ApplySkins does.
    if (skin->source != SkinColour::Fixed) {
        const QWidget* from = skin->source == SkinColour::Strip ? static_cast<QWidget*>(m->Command1)
                                                                : static_cast<QWidget*>(m);
        c1 = BackColorOf(*m, from);
        c2 = BackColorOf(*m, from);
    }
    SetGradientButtons(c1, c2, skin->caption, skin->accent, skin->paramA, skin->band, skin->shape,
                       skin->mode);
    ShowInCombo(m->Combo10, QString::fromUtf8(skin->name));
}

void SetGradientButtons(int32_t colour1, int32_t colour2, int32_t caption, int32_t accent,
                        int16_t paramA, int16_t band, int16_t shape, int16_t mode)
{
    Main* m = App().main;
    if (!m)
        return;
    // The four buttons are set alike, with eight values each, so the watcher gets up to 32 calls
    // for one skin, button by button in this order.
    for (GradButton* b : {m->cmdImport, m->cmdUpdate, m->cmdHelp, m->cmdAbout}) {
        PutProperty(b, kDispColor1, colour1);
        PutProperty(b, kDispColor2, colour2);
        PutProperty(b, kDispForeColor, caption);
        PutProperty(b, kDispAccent, accent);
        PutProperty(b, kDispParamA, double(paramA));
        PutProperty(b, kDispBand, double(band));
        PutProperty(b, kDispShape, int32_t(shape));
        PutProperty(b, kDispMode, int32_t(mode));
    }
}

void ApplyClockKind()
{
    auto& s = Skins();
    // The kind is set even when there is no window. Nothing is drawn here: DrawClock picks it up
    // when the time text next changes.
    s.ClockKind = ClockKindFor(Get(kSkinClock, kDefaultClock));
    if (Main* m = App().main)
        ShowInCombo(m->Combo11, s.ClockKind);
}

void ConnectAppearancePanel(Main& m)
{
    // If either list is missing, nothing is connected, not even the colour button further down.
    for (QComboBox* combo : {m.Combo10, m.Combo11}) {
        if (!combo)
            return;
        // A typed text is never added to the list, and typing alone chooses nothing.
        PickOnlyListBox(combo);
    }
    // Qt sends activated only for a choice made by the user. ShowInCombo therefore cannot set off
    // these handlers while the skins are being applied.
    QObject::connect(m.Combo10, &QComboBox::activated, &m, [&m] { m.Combo10_Click(); });
    QObject::connect(m.Combo11, &QComboBox::activated, &m, [&m] { m.Combo11_Click(); });
    if (m.Command25)
        QObject::connect(m.Command25, &QPushButton::clicked, &m, [&m] { m.Command25_Click(); });
}

void Main::Combo10_Click()
{
    // Saving has to come first, because ApplySkins takes the name from the settings and not from
    // the combo.
    SaveSetting(kAppName, kSectionSetting, kSkinButton, Combo10->currentText());
    ApplySkins();
}

void Main::Combo11_Click()
{
    SaveSetting(kAppName, kSectionSetting, kSkinClock, Combo11->currentText());
    ApplySkins();
}

void Main::Command25_Click()
{
    auto& s = Skins();
    const int32_t before = s.DlgColor;
    if (const auto chosen = ChooseColour(s.DlgColor))
        s.DlgColor = *chosen;
    // A dialog left without a choice and a choice of the same colour both end here, so neither
    // overwrites the stored text.
    if (s.DlgColor == before)
        return;
    // FormColorValue reads this decimal text back: a chosen 255 is stored as those three digits
    // and returns as 255.
    SaveSetting(kAppName, kSectionSetting, kFormColor, QString::number(s.DlgColor));
    ApplySkins();
}

} // namespace vendaro
