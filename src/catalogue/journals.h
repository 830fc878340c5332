#pragma once
// The journals tab " Журналы": six panels, each opening one journal sheet in the operator's
// spreadsheet program: income and expense of the sales book "baza/book.xls", and the office
// expenses, staff, services and notebook of "baza/office.xls".
#include <QString>

#include <cstdint>

namespace vendaro {

class Main;

struct JournalButton {
    const char* name;     // the button
    const char* title;    // the panel's title
    const QString* file;  // relative to the application folder
    int16_t sheet;
};
// In the order of the panels: left column from the top, then the right one.
const JournalButton (&JournalButtons())[6];

void BuildJournalTab(Main& main);

// Opens the sheet of the workbook for the operator.
void OpenJournal(const QString& relativeFile, int16_t sheet);

} // namespace vendaro
