#pragma once
// The settings of sections "Setup", "Firm" and "Setting" of the settings store: loaded once at
// start-up into the main window's controls and the variables below, written back once at
// exit. Between the two the controls and the variables hold them.
#include "platform/settings_store.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QLineEdit;

namespace vendaro {

class Main;

inline const QString& kAppName = kSettingsApp;
inline const QString kSectionSetup = QStringLiteral("Setup");
inline const QString kSectionFirm = QStringLiteral("Firm");
inline const QString kSectionSetting = QStringLiteral("Setting");

struct SettingsState {
    int16_t NdsPercent = 0;       // VAT percent
    int16_t NpPercent = 0;        // sales-tax percent
    int16_t NacenkaPercent = 0;   // markup percent
    int16_t ScrollStep = 0;       // grid rows per wheel notch
    int16_t VisNone = 0;          // 1: goods marked absent are shown in the price grid
    int16_t VisNoneColor = 0;     // 1: such goods are shown light grey
    int16_t ShowTips = 0;         // 1: the tips dialog comes at start-up
    int16_t PrintFontSize = 0;    // font size of the printed price list
    int16_t PrintSheet = 0;       // worksheet printed from the price-list menu
    int16_t SkladDateOld = 0;     // -1: the warehouse date is not today
    int16_t SkladPromptDone = 0;  // -1: the posting question came in this run
    int16_t ClockBusy = 0;        // -1: the clock's zoom runs
};

SettingsState& Settings();

// One firm requisite: its key in section "Firm", its box on the firm tab and the caption
// beside the box.
struct FirmField {
    const char* key;
    QLineEdit* Main::*box;
    const char* boxName;
    const char* caption;
};
// In the order of the settings: name, address, telephone, settlement account,
// correspondent account, bank, INN, BIK, director.
const std::array<FirmField, 9>& FirmFields();

// The whole number of a text as the settings read it: the leading number (a point is the
// decimal separator), half to even, 16 bits; nothing when it does not fit.
std::optional<int16_t> SettingNumber(const QString& text);

// The upper limits of the value boxes: the three percentages, and the rows per wheel notch.
inline constexpr double kPercentLimit = 1000;
inline constexpr double kScrollLimit = 200;
// The number at the start of a text as a value box takes it: at or above the limit it is the
// limit, below 0 it is 0. The box's variable takes its whole number, half to even.
double TakeLimitedNumber(const QString& text, double limit, int16_t& variable);

// "&H" followed by three random whole numbers below 10 000 000, written out in decimal.
QString NewKeySignature();

void LoadSettings();
// Writes every entry of the table in one go; what the store could not take is named on
// standard error.
void SaveSettings();

} // namespace vendaro
