/*
 * Turns script calls into calls on the record-file engine and the spreadsheet layer, and turns
 * their statuses into script results or errors. On the spreadsheet side control runs down a chain:
 * the application object leads to workbooks, then sheets, then ranges, and each step wraps the
 * handle it got in a new object that shares the same context. Values going into cells pass through
 * CellValue, so both back ends see the same few types. Paths are checked in two stages: opening
 * needs only a path that may be read, while the right to write is asked for when something is
 * about to change or be saved. After release() the held engine pointer is null, so the methods of
 * the two owning wrappers test it first.
 */
#include "platform/macro_objects.h"

#include <QJSEngine>

#include <cmath>
#include <limits>

namespace vendaro::macro {

using office::Status;

namespace {

// Ok gives an empty text. Failed leaves the switch and shares the last text with any value not
// listed here.
QString StatusText(Status st)
{
    switch (st) {
    case Status::Ok:
        return QString();
    case Status::NoOffice:
        return QStringLiteral("табличная программа недоступна");
    case Status::NoTarget:
        return QStringLiteral("нет такого объекта");
    case Status::Failed:
        break;
    }
    return QStringLiteral("табличная программа отказала");
}

} // namespace

// Reduces a script value to one of four forms: nothing, int, double or text. Booleans become 1 or
// 0, and whatever is not a number ends as its text form.
QVariant CellValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QVariant();
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // A script number may arrive as a double even when it is whole, so 5.0 is stored as the
        // int 5, while 2.5 stays a double. 3000000000 stays a double too, because the cast to int
        // is defined only for values that fit. NaN and infinities fail the first test and never
        // reach the cast.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= 2147483647.0)
            return int(d);
        return d;
    }
    default:
        return v.toString();
    }
}

QJSValue ScriptValue(const QVariant& v)
{
    // An empty cell reaches the script as "" rather than undefined, so a script can compare or
    // join it like any other text.
    if (!v.isValid() || v.isNull())
        return QJSValue(QString());
    if (v.typeId() == QMetaType::QString)
        return QJSValue(v.toString());
    // Everything that is neither empty nor text goes out as a number, so a boolean cell would read
    // as 1 or 0.
    return QJSValue(v.toDouble());
}

// ---------------------------------------------------------------- record files

VdbObject::VdbObject(Context* context) : HostObject(context), vdb_(std::make_unique<VdbEngine>())
{
}

// Drops the engine without going through CloseVDB. From then on the row and column counts read 0,
// cell() gives empty text and the changing calls return false, all without a script error; only
// OpenVDB reports the released object.
void VdbObject::release() { vdb_.reset(); }

bool VdbObject::OpenVDB(const QString& path)
{
    if (!vdb_) {
        ctx_->fail(QStringLiteral("Объект Zelcor.VDBEngine уже освобождён"));
        return false;
    }
    const QString file = ctx_->confine(path, QStringLiteral("OpenVDB"));
    if (file.isEmpty())
        return false;
    file_ = file;
    // A permission belongs to one open. Without this reset, the right granted for the previous
    // file would carry over to the next one.
    mayChange_ = false;
    const VdbStatus st = vdb_->OpenVDB(file);
    // NotFound counts as success, so a script can open a file that does not exist yet and fill the
    // table. Other failures give false without a script error.
    return st == VdbStatus::Ok || st == VdbStatus::NotFound;
}

int VdbObject::maxRow() const { return vdb_ ? vdb_->maxRow() : 0; }

int VdbObject::maxCol() const { return vdb_ ? vdb_->maxCol() : 0; }

QString VdbObject::cell(int col, int row) const { return vdb_ ? vdb_->cell(col, row) : QString(); }

// The gate in front of every change to the table. It returns false for a released object as well,
// so callers may use vdb_ right after it returns true.
bool VdbObject::mayChange(const char* what)
{
    if (!vdb_)
        return false;
    // Asked once an open: reading a file the run may not change is allowed.
    if (!mayChange_ && vdb_->isOpen())
        mayChange_ = !ctx_->confineWrite(file_, QLatin1String(what)).isEmpty();
    // With no file open nothing is refused here; the call goes on and the engine's own status
    // becomes the result. A grant is remembered, but a refusal is not, so each further attempt
    // asks again and raises the error again.
    return mayChange_ || !vdb_->isOpen();
}

// CellValue decides which overload of the engine is used: 7 is stored as a 32-bit integer, 7.5 as
// a double, "7" as text. Null and undefined take the last branch and are stored as empty text.
bool VdbObject::setCell(int col, int row, const QVariant& value)
{
    if (!mayChange("setCell"))
        return false;
    const QVariant v = CellValue(value);
    VdbStatus st;
    if (v.typeId() == QMetaType::Int)
        st = vdb_->setCell(col, row, int32_t(v.toInt()));
    else if (v.typeId() == QMetaType::Double)
        st = vdb_->setCell(col, row, v.toDouble());
    else
        st = vdb_->setCell(col, row, v.toString());
    return st == VdbStatus::Ok;
}

// The order of the operands matters: the check must pass before vdb_ is used, and a refused change
// never reaches the engine. The same holds for AddCol and DeleteRow.
bool VdbObject::AddRow(int k) { return mayChange("AddRow") && vdb_->AddRow(k) == VdbStatus::Ok; }

bool VdbObject::AddCol(int k) { return mayChange("AddCol") && vdb_->AddCol(k) == VdbStatus::Ok; }

bool VdbObject::DeleteRow(int k)
{
    return mayChange("DeleteRow") && vdb_->DeleteRow(k) == VdbStatus::Ok;
}

// Asks for no write permission of its own, since each change was already checked when it was made.
bool VdbObject::CloseVDB() { return vdb_ && vdb_->CloseVDB() == VdbStatus::Ok; }

// ---------------------------------------------------------------- ranges

RangeObject::RangeObject(Context* context, const office::XlRange& range)
    : HostObject(context), r_(range)
{
}

// The common end of the range calls: a status other than Ok becomes a script error naming the
// operation, the address and the reason. fail() returns to the C++ code, so the false result tells
// getters to hand back a neutral value instead of what they read.
bool RangeObject::check(Status st, const char* what) const
{
    if (st == Status::Ok)
        return true;
    ctx_->fail(QStringLiteral("Excel: %1 (%2): %3")
                   .arg(QLatin1String(what), r_.Address(), StatusText(st)));
    return false;
}

QString RangeObject::Address() const { return r_.Address(); }

int RangeObject::Row() const { return r_.Row(); }

int RangeObject::Column() const { return r_.Column(); }

int RangeObject::RowCount() const
{
    Status st;
    const int n = r_.Rows().Count(&st);
    return check(st, "RowCount") ? n : 0;
}

int RangeObject::ColumnCount() const
{
    Status st;
    const int n = r_.Columns().Count(&st);
    return check(st, "ColumnCount") ? n : 0;
}

// A failed read gives undefined along with the script error, which keeps it distinct from an empty
// cell, read as "".
QJSValue RangeObject::Value() const
{
    Status st;
    const QVariant v = r_.Value(&st);
    return check(st, "Value") ? ScriptValue(v) : QJSValue();
}

// Assigning true stores 1, and assigning null or undefined passes an empty variant on to the cell.
void RangeObject::SetValue(const QJSValue& v) { check(r_.SetValue(CellValue(v.toVariant())), "Value"); }

QString RangeObject::Text() const
{
    Status st;
    const QString t = r_.Text(&st);
    return check(st, "Text") ? t : QString();
}

QJSValue RangeObject::Values() const
{
    Status st;
    const office::Table table = r_.Values(&st);
    if (!check(st, "Values"))
        return QJSValue();
    QVariantList rows;
    rows.reserve(table.size());
    for (const auto& line : table) {
        QVariantList row;
        row.reserve(line.size());
        // Empty cells become "" here too, so the bulk read agrees with Value on what an empty cell
        // looks like.
        for (const QVariant& v : line)
            row.push_back(v.isNull() ? QVariant(QString()) : v);
        // push_back stores the whole row as one element. QList::append has an overload taking a
        // list, which would splice the cells into one flat list and lose the row structure.
        rows.push_back(row);
    }
    return ctx_->js()->toScriptValue(rows);
}

// The argument may arrive as a wrapped script value or as an already converted list; both are
// brought to one list first. [[1, 2], [3, 4]] gives two rows of two cells. Rows may differ in
// length and are passed on as they are, without padding.
void RangeObject::SetValues(const QVariant& rows)
{
    // Taken as one list of lists: reading a script array cell by cell costs far more.
    const QVariant whole =
        rows.metaType() == QMetaType::fromType<QJSValue>() ? rows.value<QJSValue>().toVariant() : rows;
    // A single value or a text is refused before anything is written; even one cell must come
    // inside an array.
    if (whole.typeId() != QMetaType::QVariantList) {
        ctx_->fail(QStringLiteral("Excel: SetValues ждёт массив строк"));
        return;
    }
    const QVariantList list = whole.toList();
    office::Table table;
    table.reserve(list.size());
    for (const QVariant& row : list) {
        QVector<QVariant> cells;
        if (row.typeId() == QMetaType::QVariantList) {
            const QVariantList items = row.toList();
            cells.reserve(items.size());
            for (const QVariant& v : items)
                cells.push_back(CellValue(v));
        } else {
            // An element that is not itself an array counts as a row of one cell, so [1, 2, 3]
            // fills three rows of one column, not one row of three.
            cells.push_back(CellValue(row));
        }
        table.push_back(std::move(cells));
    }
    check(r_.SetValues(table), "SetValues");
}

// This and the calls below pass their arguments to the spreadsheet layer unchanged; only the
// returned status is interpreted, through check().
void RangeObject::Clear() { check(r_.Clear(), "Clear"); }

void RangeObject::Insert() { check(r_.Insert(), "Insert"); }

void RangeObject::Delete() { check(r_.Delete(), "Delete"); }

void RangeObject::Merge() { check(r_.Merge(), "Merge"); }

void RangeObject::SetBold(bool bold) { check(r_.Font().SetBold(bold), "SetBold"); }

void RangeObject::SetFontSize(double points) { check(r_.Font().SetSize(points), "SetFontSize"); }

void RangeObject::SetFontName(const QString& name) { check(r_.Font().SetName(name), "SetFontName"); }

void RangeObject::SetColor(int colour) { check(r_.Interior().SetColor(colour), "SetColor"); }

void RangeObject::SetHorizontalAlignment(int code)
{
    check(r_.SetHorizontalAlignment(code), "SetHorizontalAlignment");
}

void RangeObject::SetNumberFormat(const QString& format)
{
    check(r_.SetNumberFormat(format), "SetNumberFormat");
}

void RangeObject::SetWrapText(bool on) { check(r_.SetWrapText(on), "SetWrapText"); }

void RangeObject::SetColumnWidth(double chars) { check(r_.SetColumnWidth(chars), "SetColumnWidth"); }

void RangeObject::SetRowHeight(double points) { check(r_.SetRowHeight(points), "SetRowHeight"); }

// ---------------------------------------------------------------- sheets

WorksheetObject::WorksheetObject(Context* context, const office::XlWorksheet& sheet)
    : HostObject(context), s_(sheet)
{
}

// Every range a sheet hands out passes here, so a script gets either a valid range or an error
// naming what it asked for.
QObject* WorksheetObject::range(const office::XlRange& r, const QString& what) const
{
    if (!r.IsValid()) {
        ctx_->fail(QStringLiteral("Excel: нет диапазона %1 на листе").arg(what));
        return nullptr;
    }
    // Created without a parent: an object returned to a script from an invokable method then
    // belongs to the script engine, whose garbage collector deletes it. Giving it a parent would
    // keep it alive as long as that parent.
    return new RangeObject(ctx_, r);
}

QString WorksheetObject::Name() const
{
    Status st;
    const QString n = s_.Name(&st);
    if (st != Status::Ok)
        ctx_->fail(QStringLiteral("Excel: имя листа: %1").arg(StatusText(st)));
    return n;
}

void WorksheetObject::SetName(const QString& name)
{
    const Status st = s_.SetName(name);
    if (st != Status::Ok)
        ctx_->fail(QStringLiteral("Excel: лист не переименован в \"%1\": %2")
                       .arg(name, StatusText(st)));
}

int WorksheetObject::Index() const { return s_.Index(); }

void WorksheetObject::Activate()
{
    const Status st = s_.Activate();
    if (st != Status::Ok)
        ctx_->fail(QStringLiteral("Excel: лист не сделан активным: %1").arg(StatusText(st)));
}

QObject* WorksheetObject::Cells(int row, int column) const
{
    return range(s_.Cells(row, column), QStringLiteral("Cells(%1, %2)").arg(row).arg(column));
}

QObject* WorksheetObject::Range(const QString& address) const
{
    return range(s_.Range(address), address);
}

// Rows(3) means row 3 alone and Rows(3, 5) means rows 3 to 5. The second argument counts only when
// it is a number; anything else, the text "5" included, is treated as if it had been left out.
QObject* WorksheetObject::Rows(int first, const QJSValue& last) const
{
    const int to = last.isNumber() ? last.toInt() : first;
    return range(s_.Rows(first, to), QStringLiteral("Rows(%1, %2)").arg(first).arg(to));
}

QObject* WorksheetObject::Columns(const QString& letters) const
{
    return range(s_.Columns(letters), letters);
}

QObject* WorksheetObject::UsedRange() const
{
    Status st;
    const office::XlRange r = s_.UsedRange(&st);
    // The status is tested before the handle, so a failing spreadsheet call is reported with its
    // reason and not as a missing range.
    if (st != Status::Ok) {
        ctx_->fail(QStringLiteral("Excel: UsedRange: %1").arg(StatusText(st)));
        return nullptr;
    }
    return range(r, QStringLiteral("UsedRange"));
}

// ---------------------------------------------------------------- workbooks

WorkbookObject::WorkbookObject(Context* context, const office::XlWorkbook& book)
    : HostObject(context), b_(book)
{
}

int WorkbookObject::SheetCount() const
{
    Status st;
    const int n = b_.SheetCount(&st);
    if (st != Status::Ok)
        ctx_->fail(QStringLiteral("Excel: число листов: %1").arg(StatusText(st)));
    return n;
}

QString WorkbookObject::FullName() const { return b_.FullName(); }

// The script type of the argument picks the lookup: Worksheets(2) takes the sheet by number,
// Worksheets("2") the sheet by the name "2".
QObject* WorkbookObject::Worksheets(const QJSValue& which) const
{
    const office::XlWorksheet s =
        which.isNumber() ? b_.Worksheets(which.toInt()) : b_.Worksheets(which.toString());
    if (!s.IsValid()) {
        ctx_->fail(QStringLiteral("Excel: в книге нет листа %1").arg(which.toString()));
        return nullptr;
    }
    return new WorksheetObject(ctx_, s);
}

QStringList WorkbookObject::SheetNames() const
{
    Status st;
    const QStringList names = b_.SheetNames(&st);
    if (st != Status::Ok)
        ctx_->fail(QStringLiteral("Excel: имена листов: %1").arg(StatusText(st)));
    return names;
}

QObject* WorkbookObject::ActiveSheet() const
{
    const office::XlWorksheet s = b_.ActiveSheet();
    if (!s.IsValid()) {
        ctx_->fail(QStringLiteral("Excel: в книге нет активного листа"));
        return nullptr;
    }
    return new WorksheetObject(ctx_, s);
}

QObject* WorkbookObject::AddSheet(const QString& name)
{
    Status st;
    const office::XlWorksheet s = b_.AddSheet(name, &st);
    // Success needs both an Ok status and a valid handle, so no wrapper is ever built around a
    // sheet that is not there.
    if (st != Status::Ok || !s.IsValid()) {
        ctx_->fail(QStringLiteral("Excel: лист \"%1\" не добавлен: %2").arg(name, StatusText(st)));
        return nullptr;
    }
    return new WorksheetObject(ctx_, s);
}

void WorkbookObject::DeleteSheet(int n)
{
    const Status st = b_.DeleteSheet(n);
    if (st != Status::Ok)
        ctx_->fail(QStringLiteral("Excel: лист %1 не удалён: %2").arg(n).arg(StatusText(st)));
}

// Opening a workbook checks only that its path may be read, so the right to overwrite the file is
// asked for here, before Save and before a saving Close.
bool WorkbookObject::mayOverwrite(const char* what)
{
    // A new workbook has no file yet: the spreadsheet layer refuses to save it by itself.
    const QString file = b_.FullName();
    return file.isEmpty() || !ctx_->confineWrite(file, QLatin1String(what)).isEmpty();
}

void WorkbookObject::Save()
{
    if (!mayOverwrite("Save"))
        return;
    const Status st = b_.Save();
    if (st != Status::Ok)
        ctx_->fail(QStringLiteral("Excel: книга не сохранена: %1").arg(StatusText(st)));
}

void WorkbookObject::SaveAs(const QString& path)
{
    // The path returned by the check is the one saved to, not the script's own text. An empty
    // result means the script error has already been raised, so the method just returns.
    const QString file = ctx_->confineWrite(path, QStringLiteral("SaveAs"));
    if (file.isEmpty())
        return;
    const Status st = b_.SaveAs(file);
    if (st != Status::Ok)
        ctx_->fail(QStringLiteral("Excel: книга не сохранена в %1: %2").arg(file, StatusText(st)));
}

// Closing without saving needs no write permission, so a workbook opened only for reading can
// always be closed this way. When a saving close is refused, the method returns before Close and
// the workbook stays open.
void WorkbookObject::Close(bool saveChanges)
{
    if (saveChanges && !mayOverwrite("Close"))
        return;
    const Status st = b_.Close(saveChanges);
    // A failed close is reported only when the script asked to save, because only then could its
    // changes be lost unnoticed.
    if (st != Status::Ok && saveChanges)
        ctx_->fail(QStringLiteral("Excel: книга закрыта без сохранения: %1").arg(StatusText(st)));
}

WorkbooksObject::WorkbooksObject(Context* context, ExcelObject* app)
    : HostObject(context, app), app_(app)
{
}

int WorkbooksObject::Count() const
{
    // The session is looked up through the owner on every call and never cached, because release()
    // may have destroyed it meanwhile. The count is then 0, while Open and Add raise an error.
    return app_->app() ? app_->app()->Workbooks().Count() : 0;
}

QObject* WorkbooksObject::Open(const QString& path)
{
    if (!app_->app()) {
        ctx_->fail(QStringLiteral("Объект Excel.Application уже освобождён"));
        return nullptr;
    }
    // Only the reading check is made here, which lets scripts open workbooks they may not
    // overwrite.
    const QString file = ctx_->confine(path, QStringLiteral("Workbooks.Open"));
    if (file.isEmpty())
        return nullptr;
    Status st;
    const office::XlWorkbook b = app_->app()->Workbooks().Open(file, &st);
    if (st != Status::Ok || !b.IsValid()) {
        // A missing spreadsheet program is told apart from a file that cannot be opened, since the
        // operator has to deal with them differently.
        ctx_->fail(st == Status::NoOffice
                       ? QStringLiteral("Excel: табличная программа недоступна")
                       : QStringLiteral("Excel: файл не открывается как книга: %1").arg(file));
        return nullptr;
    }
    return new WorkbookObject(ctx_, b);
}

QObject* WorkbooksObject::Add()
{
    if (!app_->app()) {
        ctx_->fail(QStringLiteral("Объект Excel.Application уже освобождён"));
        return nullptr;
    }
    Status st;
    const office::XlWorkbook b = app_->app()->Workbooks().Add(&st);
    if (st != Status::Ok || !b.IsValid()) {
        ctx_->fail(QStringLiteral("Excel: новая книга не создана: %1").arg(StatusText(st)));
        return nullptr;
    }
    return new WorkbookObject(ctx_, b);
}

// ---------------------------------------------------------------- application

ExcelObject::ExcelObject(Context* context)
    : HostObject(context), app_(std::make_unique<office::ExcelApp>())
{
    // One collection object serves the whole life of the application object. It is passed as a
    // child, so Qt deletes it with its parent and its back pointer does not outlive the owner.
    books_ = new WorkbooksObject(context, this);
}

ExcelObject::~ExcelObject() = default;

// Quits the session before destroying it. The null test makes a second call harmless, and the
// reset is what later calls recognise as a released object.
void ExcelObject::release()
{
    if (app_)
        app_->Quit();
    app_.reset();
}

bool ExcelObject::Visible() const { return app_ && app_->Visible(); }

void ExcelObject::SetVisible(bool visible)
{
    if (app_)
        app_->SetVisible(visible);
}

QString ExcelObject::Version() const { return app_ ? app_->Version() : QString(); }

QObject* ExcelObject::ActiveWorkbook() const
{
    // After release() an empty handle stands in for the workbook, so a released session and one
    // with no open workbook end in the same error. The sheet, cell and range methods below work
    // the same way and count on a default-built handle being invalid.
    const office::XlWorkbook b = app_ ? app_->ActiveWorkbook() : office::XlWorkbook();
    if (!b.IsValid()) {
        ctx_->fail(QStringLiteral("Excel: нет открытой книги"));
        return nullptr;
    }
    return new WorkbookObject(ctx_, b);
}

QObject* ExcelObject::ActiveSheet() const
{
    const office::XlWorksheet s = app_ ? app_->ActiveSheet() : office::XlWorksheet();
    if (!s.IsValid()) {
        ctx_->fail(QStringLiteral("Excel: нет активного листа"));
        return nullptr;
    }
    return new WorksheetObject(ctx_, s);
}

QObject* ExcelObject::Worksheets(const QJSValue& which) const
{
    // The released case must be tested first, because both lookups go through app_. After that a
    // number selects by position and anything else by its text, as in a workbook's own Worksheets.
    const office::XlWorksheet s = !app_ ? office::XlWorksheet()
                                  : which.isNumber() ? app_->Worksheets(which.toInt())
                                                     : app_->Worksheets(which.toString());
    if (!s.IsValid()) {
        ctx_->fail(QStringLiteral("Excel: нет листа %1").arg(which.toString()));
        return nullptr;
    }
    return new WorksheetObject(ctx_, s);
}

QObject* ExcelObject::Cells(int row, int column) const
{
    const office::XlRange r = app_ ? app_->Cells(row, column) : office::XlRange();
    if (!r.IsValid()) {
        ctx_->fail(QStringLiteral("Excel: нет ячейки Cells(%1, %2)").arg(row).arg(column));
        return nullptr;
    }
    return new RangeObject(ctx_, r);
}

QObject* ExcelObject::Range(const QString& address) const
{
    const office::XlRange r = app_ ? app_->Range(address) : office::XlRange();
    if (!r.IsValid()) {
        ctx_->fail(QStringLiteral("Excel: нет диапазона %1").arg(address));
        return nullptr;
    }
    return new RangeObject(ctx_, r);
}

// Unlike release(), this keeps the session object, so app() stays non-null and Workbooks does not
// report the application as released.
void ExcelObject::Quit()
{
    if (app_)
        app_->Quit();
}

} // namespace vendaro::macro
