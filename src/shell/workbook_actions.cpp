#include "workbook_actions.h"
#include "files.h"
#include "preview_window.h"
#include "platform/office/editing.h"
#include "platform/office/excel.h"
#include "platform/yield.h"

namespace vendaro {

using office::ExcelApp;

// Every step stands alone: a failing one is skipped and the next runs.
void PrintExcel(const QString& path, int16_t sheet)
{
    if (!CheckFile(path))
        return;
    {
        ExcelApp app;
        app.Workbooks().Open(path);
        app.Worksheets(sheet).Activate();
        app.Worksheets(sheet).PrintOut(1, true);
        YieldOnce();
        app.ActiveWorkbook().Close(true);
        YieldOnce();
        app.Quit();
        YieldOnce();
    }
    YieldOnce();
}

void PreviewExcel(const QString& path, int16_t sheet)
{
    if (!CheckFile(path))
        return;
    InstallPreviewWindow();
    {
        ExcelApp app;
        app.Workbooks().Open(path);
        app.Worksheets(sheet).Activate();
        app.SetVisible(true);
        app.Worksheets(sheet).PrintPreview();
        app.ActiveWorkbook().Close(true);
        app.Quit();
        YieldOnce();
    }
    YieldOnce();
}

void OpenExcel(const QString& path, int16_t sheet)
{
    if (!CheckFile(path))
        return;
    {
        // The hidden office saves the chosen sheet as the active one, then lets go of the
        // file before the user's own program opens it.
        ExcelApp app;
        app.Workbooks().Open(path);
        app.Worksheets(sheet).Activate();
        app.SetVisible(true);
        YieldOnce();
        app.ActiveWorkbook().Close(true);
        app.Quit();
    }
    office::OpenForEditing(path);
    YieldOnce();
}

} // namespace vendaro
