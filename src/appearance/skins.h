#pragma once
// The look of the main window: the button skins of the four toolbar buttons, the form colour
// of the window, its tab control, the toolbar strip and the clock area, and the clock kind.
// The three choices live in section "Setting" ("SkinButton", "FormColor", "SkinClock") and
// are written only at the moment the operator makes them.
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>

class QObject;
class QPalette;

namespace vendaro {

class Main;

// Where a gradient colour of a skin comes from.
enum class SkinColour { Fixed, Strip, Window };

// One row of the skin table.
struct Skin {
    const char* name;
    SkinColour source;      // Strip / Window: both gradient colours follow that colour
    int32_t colour1, colour2, caption, accent;
    int16_t paramA, band, shape, mode;
};

const std::array<Skin, 32>& SkinTable();
// The row of a name, compared exactly; nullptr when the name is none of the table.
const Skin* FindSkin(const QString& name);
// The clock kinds, in the order of their list.
const std::array<QString, 7>& ClockKinds();
inline const QString kNoClock = QStringLiteral("Нет часов");

inline const QString kDefaultSkin = QStringLiteral("По умолчанию (шрифт белый)");
inline const QString kDefaultClock = QStringLiteral("Аналоговые часы (с подсказкой)");
inline const QString kDefaultFormColorText = QStringLiteral("1081344");
constexpr int32_t kDefaultFormColor = 0x108000;

// The kind in force for a stored text: the text itself when it is one of the kinds, else the
// plain analog clock.
QString ClockKindFor(const QString& stored);

// The colour of a stored "FormColor": its leading number (none reads as 0) to the nearest
// whole number, half to even. A colour number above 0xFFFFFF or beyond 32 bits gives the
// default; the old platform's system colours (0x80000000 + role, negative in 32 bits) take
// the colour of the same role in the palette; any other negative number gives the default.
int32_t FormColorValue(const QString& text, const QPalette& palette);
int32_t FormColorValue(const QString& text);

// The gradient button's properties by dispatch id, and the back colour (-501).
enum DispId : int {
    kDispColor1 = 0x6803001E,
    kDispColor2 = 0x6803001D,
    kDispForeColor = -513,
    kDispAccent = 0x68030010,
    kDispParamA = 0x68030020,
    kDispBand = 0x6803001C,
    kDispShape = 0x6803001B,
    kDispMode = 0x6803000F,
    kDispBackColor = -501,
};
// A property put by dispatch id; false when the object has no such property.
bool PutProperty(QObject* object, int dispId, const QVariant& value);

struct SkinState {
    QString ClockKind;       // the clock kind in force; empty before the first ApplyClockKind
    int32_t DlgColor = 0;    // the colour the colour dialog last held
    // Sees every property put of the skins, after it is made (a test records the order).
    std::function<void(QObject*, int dispId, const QVariant&)> onPut;
};
SkinState& Skins();

void InitSkinLists();
void ApplySkins();
void ApplyFormColor();
void ApplyButtonSkin();
void ApplyClockKind();
void SetGradientButtons(int32_t colour1, int32_t colour2, int32_t caption, int32_t accent,
                        int16_t paramA, int16_t band, int16_t shape, int16_t mode);

// The appearance panel's lists take only choices from the list; its handlers are connected.
void ConnectAppearancePanel(Main& main);

} // namespace vendaro
