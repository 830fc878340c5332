#pragma once
// A working copy filled in a spreadsheet session of its own (the printed price list, the price
// tags). Whatever goes wrong, the copy is closed unsaved and removed, so that "Печать" never
// prints a half-filled paper, and the progress bar goes back to 0.
#include "platform/office/excel.h"

#include <QString>

#include <cstdint>

namespace vendaro {

class WorkingCopyFill {
public:
    explicit WorkingCopyFill(const QString& copy) : copy_(copy) {}
    // Opens the copy; empty when it is open, else what to tell (`noOffice` when the office
    // cannot be started, `notOpened` and the path otherwise), the fill already undone.
    QString Open(const QString& noOffice, const QString& notOpened);
    // The fill went wrong: gives `why` back once everything is undone.
    QString Fail(const QString& why);
    // Saves, closes and quits; empty, or `notSaved` and the path when the save failed.
    QString Save(const QString& notSaved);

    office::ExcelApp app;
    office::XlWorkbook wb;

private:
    QString copy_;
};

} // namespace vendaro
