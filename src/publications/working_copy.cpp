/*
 * Runs one spreadsheet session on one copy. Open comes first, the caller then fills the workbook,
 * and Save or Fail ends the session by quitting the application and resetting the progress bar.
 */
#include "publications/working_copy.h"

#include "platform/yield.h"
#include "shell/files.h"
#include "shell/progress.h"

namespace vendaro {

QString WorkingCopyFill::Open(const QString& noOffice, const QString& notOpened)
{
    office::Status st = office::Status::Ok;
    wb = app.Workbooks().Open(copy_, &st);
    if (st == office::Status::NoOffice)
        return Fail(noOffice);
    if (!office::Ok(st))
        return Fail(notOpened + QStringLiteral("\r\n") + copy_);
    YieldOnce();
    return QString();
}

QString WorkingCopyFill::Fail(const QString& why)
{
    // Closed and quit before the file is removed, since an open workbook can keep its file locked.
    wb.Close(false);
    app.Quit();
    KillFile(copy_);
    DrawPercent(0);
    return why;
}

QString WorkingCopyFill::Save(const QString& notSaved)
{
    const office::Status st = wb.Close(true);
    YieldOnce();
    app.Quit();
    YieldOnce();
    if (!office::Ok(st)) {
        KillFile(copy_);
        DrawPercent(0);
        return notSaved + QStringLiteral("\r\n") + copy_;
    }
    DrawPercent(0);
    return QString();
}

} // namespace vendaro
