#pragma once
// What scripts get from CreateObject: wrappers over the record-file engine and the
// spreadsheet layer, never the objects themselves. A failing call throws a script error that
// says what failed; every path is confined to the application folder first, and every file
// written must be one the run allows.
#include "platform/office/excel.h"
#include "platform/vdb.h"

#include <QJSValue>
#include <QObject>
#include <QString>

#include <memory>

class QJSEngine;

namespace vendaro::macro {

// What the wrappers need of their engine.
class Context {
public:
    virtual ~Context() = default;
    virtual QJSEngine* js() = 0;
    // The full path inside the application folder, or the empty text after a script
    // error has been thrown.
    virtual QString confine(const QString& path, const QString& what) = 0;
    // The same for a file the script is about to create, change or delete: the empty text
    // after a script error when the run does not allow it.
    virtual QString confineWrite(const QString& path, const QString& what) = 0;
    // Throws a script error; the caller returns at once.
    virtual void fail(const QString& message) = 0;
};

// The base of every wrapper: release() lets go of what it holds; later calls fail.
class HostObject : public QObject {
    Q_OBJECT
public:
    explicit HostObject(Context* context, QObject* parent = nullptr)
        : QObject(parent), ctx_(context) {}
    virtual void release() {}

protected:
    Context* ctx_;
};

// "Zelcor.VDBEngine": the record-file engine with its operations.
class VdbObject : public HostObject {
    Q_OBJECT
    Q_PROPERTY(int maxRow READ maxRow)
    Q_PROPERTY(int maxCol READ maxCol)
public:
    explicit VdbObject(Context* context);
    void release() override;

    // True when the table is at hand (a missing file is an empty table).
    Q_INVOKABLE bool OpenVDB(const QString& path);
    int maxRow() const;
    int maxCol() const;
    Q_INVOKABLE QString cell(int col, int row) const;
    // Text, a whole number or a fraction; true when stored.
    Q_INVOKABLE bool setCell(int col, int row, const QVariant& value);
    Q_INVOKABLE bool AddRow(int k);
    Q_INVOKABLE bool AddCol(int k);
    Q_INVOKABLE bool DeleteRow(int k);
    // True when every change is in the file.
    Q_INVOKABLE bool CloseVDB();

private:
    // False after a script error when the open file may not be changed.
    bool mayChange(const char* what);
    std::unique_ptr<VdbEngine> vdb_;
    QString file_;
    bool mayChange_ = false;
};

class RangeObject : public HostObject {
    Q_OBJECT
    Q_PROPERTY(QString Address READ Address)
    Q_PROPERTY(int Row READ Row)
    Q_PROPERTY(int Column READ Column)
    Q_PROPERTY(int RowCount READ RowCount)
    Q_PROPERTY(int ColumnCount READ ColumnCount)
    Q_PROPERTY(QJSValue Value READ Value WRITE SetValue)
    Q_PROPERTY(QString Text READ Text)
public:
    RangeObject(Context* context, const office::XlRange& range);

    QString Address() const;
    int Row() const;
    int Column() const;
    int RowCount() const;
    int ColumnCount() const;
    QJSValue Value() const;
    void SetValue(const QJSValue& v);
    QString Text() const;
    // Bulk: every cell of the range at once, as an array of rows (numbers as numbers, texts
    // as texts, empty cells as ""); SetValues writes an array of rows from the first cell.
    Q_INVOKABLE QJSValue Values() const;
    Q_INVOKABLE void SetValues(const QVariant& rows);

    Q_INVOKABLE void Clear();
    Q_INVOKABLE void Insert();
    Q_INVOKABLE void Delete();
    Q_INVOKABLE void Merge();
    Q_INVOKABLE void SetBold(bool bold);
    Q_INVOKABLE void SetFontSize(double points);
    Q_INVOKABLE void SetFontName(const QString& name);
    Q_INVOKABLE void SetColor(int colour);
    Q_INVOKABLE void SetHorizontalAlignment(int code);
    Q_INVOKABLE void SetNumberFormat(const QString& format);
    Q_INVOKABLE void SetWrapText(bool on);
    Q_INVOKABLE void SetColumnWidth(double chars);
    Q_INVOKABLE void SetRowHeight(double points);

private:
    bool check(office::Status st, const char* what) const;
    office::XlRange r_;
};

class WorksheetObject : public HostObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Index READ Index)
public:
    WorksheetObject(Context* context, const office::XlWorksheet& sheet);

    QString Name() const;
    void SetName(const QString& name);
    int Index() const;
    Q_INVOKABLE void Activate();
    Q_INVOKABLE QObject* Cells(int row, int column) const;
    Q_INVOKABLE QObject* Range(const QString& address) const;
    Q_INVOKABLE QObject* Rows(int first, const QJSValue& last = QJSValue()) const;
    Q_INVOKABLE QObject* Columns(const QString& letters) const;
    // The block from the first to the last used cell (it need not start at A1).
    Q_INVOKABLE QObject* UsedRange() const;

private:
    QObject* range(const office::XlRange& r, const QString& what) const;
    office::XlWorksheet s_;
};

class WorkbookObject : public HostObject {
    Q_OBJECT
    Q_PROPERTY(int SheetCount READ SheetCount)
    Q_PROPERTY(QString FullName READ FullName)
public:
    WorkbookObject(Context* context, const office::XlWorkbook& book);

    int SheetCount() const;
    QString FullName() const;
    // By number from 1 or by name.
    Q_INVOKABLE QObject* Worksheets(const QJSValue& which) const;
    Q_INVOKABLE QStringList SheetNames() const;
    Q_INVOKABLE QObject* ActiveSheet() const;
    Q_INVOKABLE QObject* AddSheet(const QString& name);
    Q_INVOKABLE void DeleteSheet(int n);
    Q_INVOKABLE void Save();
    Q_INVOKABLE void SaveAs(const QString& path);
    Q_INVOKABLE void Close(bool saveChanges = false);

private:
    bool mayOverwrite(const char* what);
    office::XlWorkbook b_;
};

class ExcelObject;

class WorkbooksObject : public HostObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
public:
    WorkbooksObject(Context* context, ExcelObject* app);

    int Count() const;
    // Opened hidden, with the workbook's own macros off.
    Q_INVOKABLE QObject* Open(const QString& path);
    Q_INVOKABLE QObject* Add();

private:
    ExcelObject* app_;
};

// "Excel.Application": one session of the spreadsheet layer.
class ExcelObject : public HostObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Workbooks READ Workbooks CONSTANT)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Version READ Version)
public:
    explicit ExcelObject(Context* context);
    ~ExcelObject() override;
    void release() override;

    QObject* Workbooks() const { return books_; }
    bool Visible() const;
    void SetVisible(bool visible);
    QString Version() const;
    Q_INVOKABLE QObject* ActiveWorkbook() const;
    Q_INVOKABLE QObject* ActiveSheet() const;
    Q_INVOKABLE QObject* Worksheets(const QJSValue& which) const;
    Q_INVOKABLE QObject* Cells(int row, int column) const;
    Q_INVOKABLE QObject* Range(const QString& address) const;
    // Closes the session's workbooks without saving.
    Q_INVOKABLE void Quit();

    office::ExcelApp* app() const { return app_.get(); }

private:
    std::unique_ptr<office::ExcelApp> app_;
    WorkbooksObject* books_ = nullptr;
};

// Script value to cell value and back.
QVariant CellValue(const QVariant& v);
QJSValue ScriptValue(const QVariant& v);

} // namespace vendaro::macro
