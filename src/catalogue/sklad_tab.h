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
// "Изменить": with an editor known, the grid saved as "Сохранить" saves it, then the editor
// started on the file (its full path the one argument) as a watched child. While it runs the
// grid takes no edit; when it ends having changed the file, the grid is reloaded as
// "Обновить" does. Tells the operator when no editor is known (nothing is saved then), the
// save fails or the editor cannot be started; false then, or while an editor started here
// still runs.
bool OpenSkladEditor();
// True from the start of that editor until the grid has taken what it left.
bool SkladEditorRunning();

// "Сохранить": the save under the busy lock and the wait window; the operator is told when it
// fails.
bool SaveSkladAsButton();

} // namespace vendaro
