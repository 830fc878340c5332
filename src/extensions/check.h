#pragma once
// The installation check of the tab "Проверка": which of the program's own files are in
// place, rebuilt whenever the tab is selected and by "Обновить".
#include <QPixmap>
#include <QString>

#include <vector>

namespace vendaro {

class Main;

struct ControlEntry {
    QString caption;
    QString path; // full path; empty for a group title or a blank row
};
// The 41 rows of the list, their paths resolved on this machine.
std::vector<ControlEntry> ControlEntries();

struct ControlState {
    int16_t ControlRow = -1; // the grid row written last
    QPixmap missingMark;
};

// Rebuilds FlexControl.
void ShowControlList();
// Appends one row: a file row with a path, a group title with only a caption, a blank row
// with neither.
void AddControlRow(const QString& caption, const QString& path);

// The present and missing marks (the pictures of PicIco1 and PicIco2).
QPixmap PresentMark();
QPixmap MissingMark();

void BuildControlTab(Main& main);

} // namespace vendaro
