#pragma once
// The settings tab: the price grid's display flags, the percentages, the wheel rows and the
// firm logo. Its appearance panel is filled by the appearance subsystem.
#include <QString>

#include <cstdint>

class QLineEdit;

namespace vendaro {

class Main;

void BuildSettingsTab(Main& main);

// The value prompt of one box: the answer's leading number, kept within 0 and the limit,
// goes to the variable (half to even) and, with its fraction, to the box. A cancelled prompt
// changes neither.
void PromptValue(QLineEdit* box, int16_t& variable, double limit);

enum class LogoResult { Replaced, BackupFailed, CopyFailed };
// Puts the chosen picture in place of the logo; the old logo goes to the backup first. When
// the backup cannot be made the logo stays as it was.
LogoResult ReplaceLogo(const QString& chosen, const QString& logo, const QString& backup);

} // namespace vendaro
