#pragma once
// The warehouse tab " Склад": the grid, the category box, the stock value and the buttons
// "Обновить", "Сохранить", "Изменить", "Журнал", "Добавить" and "Дата".
#include <QString>

namespace vendaro {

class Main;

namespace skladtab {
inline const QString kTitle = QStringLiteral("Внимание");
// The setting (section "Setting") naming the outside editor of the warehouse file.
inline const QString kEditorSetting = QStringLiteral("VdbEditor");
inline const QString kDefaultEditor = QStringLiteral("sqlitebrowser");
} // namespace skladtab

void BuildSkladTab(Main& main);

// The save with the operator told when the file could not be written.
bool SaveSkladOrTell();
// The save at exit: when the file cannot be written the operator may try again or close
// without it.
void SaveSkladAtExit();
// The first entry into the warehouse tab on a stale warehouse date: with movements in the
// grid the posting question, without them today's date and a save.
void SkladDatePrompt();

// The text of the message that a save could not be written, and the message itself (the
// wait window hidden first).
QString SaveFailedText();
QString TellSaveFailed();

// The outside editor: the "VdbEditor" setting, else sqlitebrowser when it is installed; the
// empty text when there is none.
QString SkladEditorProgram();
// Starts it on the warehouse file (its full path the one argument); tells the operator when
// the file is missing, no editor is known or it cannot be started.
bool OpenSkladEditor();

} // namespace vendaro
