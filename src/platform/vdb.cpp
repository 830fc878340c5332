/*
 * Keeps tables of text cells in SQLite files, with the rows in "records" and the format marks in
 * "vdb_meta". VdbEngine loads a table into memory, edits it there and rewrites it whole on
 * CloseVDB. VdbReader steps through the rows one at a time without loading them, while VdbWriter
 * and AppendVdbRows change a file in place inside one transaction. They share checkFormat, which
 * turns away foreign databases, and dataColumnIndex, which finds columns by name. A row's number
 * is its place in key order, not the key itself.
 */
#include "platform/vdb.h"

#include "platform/textnum.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <climits>
#include <vector>

namespace vendaro {

namespace {

// A lock held longer than these 3 seconds fails the call with SQLITE_BUSY, which statusOf reports
// as IoError.
constexpr int kBusyTimeoutMs = 3000;
// Both marks are compared exactly by checkFormat, so changing either one makes files already
// written read as NotRecordFile.
const char* const kFormat = "vendaro-vdb";
const char* const kVersion = "1";

// Owns one connection. SQLite can hand back a handle even when opening fails, so the destructor
// closes whatever h holds; a null handle is ignored. open must be called once per object, since it
// overwrites h without closing it.
struct Db {
    sqlite3* h = nullptr;
    ~Db() { sqlite3_close_v2(h); }
    int open(const QString& path, int flags)
    {
        // A connection lives inside one call on one thread: no need for its mutex.
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, flags | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        if (h) {
            // Extended codes carry detail above the low byte, so code that compares a failure must
            // mask with 0xff first. A read-only connection that meets a hot journal gives 776, and
            // 776 & 0xff is 8, SQLITE_READONLY.
            sqlite3_extended_result_codes(h, 1);
            sqlite3_busy_timeout(h, kBusyTimeoutMs);
        }
        return rc;
    }
    int exec(const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
};

// Owns one prepared statement. prepare overwrites h without finalizing what it held, so a Stmt
// used a second time must be finalized by hand first, as prepareRead does.
struct Stmt {
    sqlite3_stmt* h = nullptr;
    ~Stmt() { sqlite3_finalize(h); }
    int prepare(sqlite3* db, const QByteArray& sql)
    {
        return sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &h, nullptr);
    }
};

// A NULL cell gives a null QString, which callers see as empty. The text is fetched before its
// byte count because fetching may convert the value and so change its length.
QString columnText(sqlite3_stmt* st, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

// "c12" -> 12; anything else -> -1.
int dataColumnIndex(const char* name)
{
    if (!name || (name[0] != 'c' && name[0] != 'C') || !name[1])
        return -1;
    int v = 0;
    for (const char* p = name + 1; *p; ++p) {
        // The bound is tested before each multiplication, so a long run of digits is refused
        // before v can overflow. For "c12" v goes 0, 1, 12. A bare "c" was refused above, and
        // "c07" gives 7 just as "c7" does.
        if (*p < '0' || *p > '9' || v >= kVdbMaxColumns)
            return -1;
        v = v * 10 + (*p - '0');
    }
    return v < kVdbMaxColumns ? v : -1;
}

// Sorts a SQLite code into "not one of our files" or "could not be read or written". The mask
// drops the extended part. Busy, read-only and disk errors all fall to IoError, which says nothing
// about what the file contains.
VdbStatus statusOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR: // no such table or column: some other database
        return VdbStatus::NotRecordFile;
    default:
        return VdbStatus::IoError;
    }
}

// SQLITE_OK when the open database is a record file of ours (or a new, empty database when
// `emptyIsOk`); SQLITE_NOTADB when it is something else. `cols` gets the stored width and
// `value` the entry `key` of the meta table, when asked for.
int checkFormat(sqlite3* db, bool emptyIsOk, int* cols, const QString& key = QString(),
                QString* value = nullptr)
{
    Stmt tables;
    // Opening a file does not yet read it, so this first query is where a file that is no database
    // shows itself with SQLITE_NOTADB.
    int rc = tables.prepare(db, "SELECT count(*) FROM sqlite_master");
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(tables.h);
    if (rc != SQLITE_ROW)
        return rc;
    // A new database has no tables and so no marks to check. `cols` and `value` are left as the
    // caller set them.
    if (emptyIsOk && sqlite3_column_int(tables.h, 0) == 0)
        return SQLITE_OK;

    Stmt meta;
    // In a database without vdb_meta this prepare fails with SQLITE_ERROR, which statusOf turns
    // into NotRecordFile.
    rc = meta.prepare(db, "SELECT key, value FROM vdb_meta");
    if (rc != SQLITE_OK)
        return rc;
    QString format, version;
    while ((rc = sqlite3_step(meta.h)) == SQLITE_ROW) {
        const QString name = columnText(meta.h, 0);
        // The value is handed out before the marks have been judged, so a caller may use it only
        // when the function returns SQLITE_OK.
        if (value && name == key)
            *value = columnText(meta.h, 1);
        if (name == QLatin1String("format"))
            format = columnText(meta.h, 1);
        else if (name == QLatin1String("version"))
            version = columnText(meta.h, 1);
        else if (name == QLatin1String("cols") && cols)
            *cols = std::clamp(columnText(meta.h, 1).trimmed().toInt(), 0, kVdbMaxColumns);
    }
    if (rc != SQLITE_DONE)
        return rc;
    // A newer layout is not ours to read or to overwrite.
    if (format != QLatin1String(kFormat) || version != QLatin1String(kVersion))
        return SQLITE_NOTADB;
    return SQLITE_OK;
}

// Runs `attempt` with the open flags of a read-only connection and, when a writer was killed
// mid-transaction, once more with those of a writable one: only that can roll its hot journal
// back. Without SQLITE_OPEN_CREATE this still creates no file. Gives the SQLite code.
template <class Attempt>
int ReadRollingBack(const Attempt& attempt)
{
    const int rc = attempt(SQLITE_OPEN_READONLY);
    return (rc & 0xff) == SQLITE_READONLY ? attempt(SQLITE_OPEN_READWRITE) : rc;
}

// The meta table's entries that describe the layout itself.
bool IsLayoutMark(const QString& key)
{
    return key == QLatin1String("format") || key == QLatin1String("version") || key == QLatin1String("cols");
}

} // namespace

// The table in memory. Every row holds exactly `cols` cells; cell and writeTable index the rows
// without a further check, so each change of width has to resize all the rows. `dirty` decides
// whether CloseVDB writes at all.
struct VdbEngine::Impl {
    QString path;
    QVector<QStringList> rows;
    int32_t cols = 0;
    bool open = false;
    bool dirty = false;
    // Only the first columns were read: the file is never written from this table.
    bool partial = false;
    // What the file held could not be read: writing would destroy it.
    VdbStatus keepOut = VdbStatus::Ok;
    VdbStatus status = VdbStatus::NotOpen;

    VdbStatus done(VdbStatus s)
    {
        status = s;
        return s;
    }
    VdbStatus changed()
    {
        dirty = true;
        return done(VdbStatus::Ok);
    }
    // Grows the table and never shrinks it, so a call with a smaller width leaves the cells alone.
    void widen(int32_t n)
    {
        if (n <= cols)
            return;
        cols = n;
        for (QStringList& r : rows)
            r.resize(n);
    }
    int readTable(sqlite3* db, int32_t limit);
    int writeTable(sqlite3* db);
};

namespace {

// Prepares the read of a record file's table: `sel` steps its rows in order and `source`
// maps each data column to its result column (-1 when the file lacks it); `cols` is the
// table's width, cut to `limit` when that is positive. SQLITE_DONE when the file is a record
// file without a table (dropped by hand), which reads as empty.
int prepareRead(sqlite3* db, int32_t limit, Stmt& sel, std::vector<int>& source, int32_t& cols)
{
    int metaCols = 0;
    int rc = checkFormat(db, false, &metaCols);
    if (rc != SQLITE_OK)
        return rc;

    Stmt has;
    rc = has.prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'records'");
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(has.h);
    // No row means there is no such table. `source` stays empty, the width comes from the meta
    // table alone, and SQLITE_DONE tells the caller that `sel` was not prepared.
    if (rc == SQLITE_DONE) {
        cols = metaCols;
        return SQLITE_DONE;
    }
    if (rc != SQLITE_ROW)
        return rc;

    // Columns are found by name, so a column added or moved in an outside editor still reads.
    rc = sel.prepare(db, "SELECT * FROM records ORDER BY row");
    if (rc != SQLITE_OK)
        return rc;
    const int n = sqlite3_column_count(sel.h);
    source.clear();
    for (int i = 0; i < n; ++i) {
        const int c = dataColumnIndex(sqlite3_column_name(sel.h, i));
        if (c < 0)
            continue;
        // Columns may come in any order and with gaps, which stay -1. A table with the columns
        // row, c0, c2 gives source {1, -1, 2}; "row" itself is no data column and is skipped.
        if (c >= int(source.size()))
            source.resize(c + 1, -1);
        source[c] = i;
    }
    // The stored width can exceed the columns present, and an outside editor may have added
    // columns beyond it, so the larger of the two counts.
    cols = std::max<int32_t>(metaCols, int32_t(source.size()));
    if (limit > 0 && limit < cols) {
        // Only the wanted columns are asked of SQLite, by the names found above.
        QByteArray sql = "SELECT row";
        cols = limit;
        source.resize(cols, -1);
        // Result column 0 is the key, so data columns start at 1 and are renumbered to match the
        // shorter query. With the columns row, c2, c0 and a limit of 1, source goes from {2, -1,
        // 1} to {2}, the query asks for row and "c0", and source ends as {1}.
        int next = 1;
        for (int c = 0; c < cols; ++c) {
            if (source[c] < 0)
                continue;
            sql += ", \"" + QByteArray(sqlite3_column_name(sel.h, source[c])).replace('"', "\"\"") + "\"";
            source[c] = next++;
        }
        sql += " FROM records ORDER BY row";
        // The names just copied belong to this statement, so it can be released only after the new
        // query text is complete.
        sqlite3_finalize(sel.h);
        sel.h = nullptr;
        if ((rc = sel.prepare(db, sql)) != SQLITE_OK)
            return rc;
    }
    // On success source has exactly `cols` entries, so readTable can index it by column without
    // checking its length.
    source.resize(cols, -1);
    return SQLITE_OK;
}

} // namespace

// Appends the file's rows to `rows`, which the caller must have emptied. A missing table counts as
// success with no rows. If a step fails midway the rows read so far stay in the list, and open
// throws them away.
int VdbEngine::Impl::readTable(sqlite3* db, int32_t limit)
{
    Stmt sel;
    std::vector<int> source;
    int rc = prepareRead(db, limit, sel, source, cols);
    if (rc == SQLITE_DONE)
        return SQLITE_OK;
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(sel.h)) == SQLITE_ROW) {
        QStringList r(cols);
        for (int c = 0; c < cols; ++c)
            if (source[c] >= 0)
                r[c] = columnText(sel.h, source[c]);
        rows.append(std::move(r));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Rebuilds the table from memory and must run inside a transaction, because the old table is
// dropped before the new one is filled; a failure halfway is undone by the caller's ROLLBACK.
// vdb_meta is kept, so entries other than the three layout marks survive the rewrite.
int VdbEngine::Impl::writeTable(sqlite3* db)
{
    int rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS vdb_meta(key TEXT PRIMARY KEY, value TEXT);"
                      "DROP TABLE IF EXISTS records;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;

    Stmt meta;
    rc = meta.prepare(db, "INSERT OR REPLACE INTO vdb_meta(key, value) VALUES (?1, ?2)");
    if (rc != SQLITE_OK)
        return rc;
    const QByteArray colsText = QByteArray::number(cols);
    const std::pair<const char*, const char*> entries[] = {
        {"format", kFormat}, {"version", kVersion}, {"cols", colsText.constData()}};
    for (const auto& [key, value] : entries) {
        sqlite3_bind_text(meta.h, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(meta.h, 2, value, -1, SQLITE_STATIC);
        if ((rc = sqlite3_step(meta.h)) != SQLITE_DONE)
            return rc;
        // A stepped statement must be reset before new values can be bound to it; the same holds
        // for the row insert below.
        sqlite3_reset(meta.h);
    }

    // Builds both statements side by side so that their columns agree. With cols = 2 they read
    // CREATE TABLE records(row INTEGER PRIMARY KEY, c0 TEXT, c1 TEXT) and INSERT INTO records
    // VALUES (?, ?, ?).
    QByteArray create = "CREATE TABLE records(row INTEGER PRIMARY KEY";
    QByteArray insert = "INSERT INTO records VALUES (?";
    for (int c = 0; c < cols; ++c) {
        create += ", c" + QByteArray::number(c) + " TEXT";
        insert += ", ?";
    }
    create += ")";
    insert += ")";
    if ((rc = sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr)) != SQLITE_OK)
        return rc;

    Stmt ins;
    if ((rc = ins.prepare(db, insert)) != SQLITE_OK)
        return rc;
    for (int32_t r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        // The key is the row's place in the list, so a file whose keys had gaps comes out numbered
        // 0, 1, 2 and so on.
        sqlite3_bind_int(ins.h, 1, r);
        for (int c = 0; c < cols; ++c) {
            const QString& t = cells[c];
            // The rows outlive the step, so SQLite need not copy the text.
            sqlite3_bind_text16(ins.h, c + 2, t.utf16(), int(t.size() * sizeof(char16_t)),
                                SQLITE_STATIC);
        }
        if ((rc = sqlite3_step(ins.h)) != SQLITE_DONE)
            return rc;
        sqlite3_reset(ins.h);
    }
    return SQLITE_OK;
}

VdbEngine::VdbEngine() : d(new Impl) {}

VdbEngine::~VdbEngine() { delete d; }

VdbStatus VdbEngine::OpenVDB(const QString& path) { return open(path, 0); }

// A width of 0 would mean "no limit" to open, so anything below 1 is raised to 1.
VdbStatus VdbEngine::OpenVDBColumns(const QString& path, int32_t cols)
{
    return open(path, std::max<int32_t>(cols, 1));
}

// Drops the previous table with any unsaved edits, then loads the new one. Limit 0 reads all
// columns; a positive limit marks the table partial. After NotFound the engine still counts as
// open with an empty table, so rows can be added and CloseVDB creates the file. After any other
// failure keepOut is set, which bars CloseVDB from writing.
VdbStatus VdbEngine::open(const QString& path, int32_t limit)
{
    *d = Impl();
    d->partial = limit > 0;
    const QFileInfo fi(path);
    d->path = fi.absoluteFilePath();
    d->open = true;
    if (!fi.exists())
        return d->done(VdbStatus::NotFound); // sqlite is not even asked: a read creates nothing
    if (fi.isDir()) {
        d->keepOut = VdbStatus::IoError;
        return d->done(VdbStatus::IoError);
    }
    if (fi.size() == 0)
        return d->done(VdbStatus::NotFound); // an empty file is a missing one: a write makes it

    const int rc = ReadRollingBack([&](int flags) {
        // A second attempt must not append to rows that the first one read. The connection is
        // local to the lambda, so the first is closed before the next opens.
        d->rows.clear();
        Db db;
        const int opened = db.open(d->path, flags);
        return opened == SQLITE_OK ? d->readTable(db.h, limit) : opened;
    });
    if (rc == SQLITE_OK)
        return d->done(VdbStatus::Ok);
    // Rows read before the failure are discarded, so the table is either complete or empty.
    d->rows.clear();
    d->cols = 0;
    d->keepOut = statusOf(rc);
    return d->done(d->keepOut);
}

int32_t VdbEngine::maxRow() const { return int32_t(d->rows.size()); }

int32_t VdbEngine::maxCol() const { return d->cols; }

QString VdbEngine::cell(int32_t col, int32_t row) const
{
    if (row < 0 || row >= maxRow() || col < 0 || col >= d->cols)
        return QString();
    return d->rows[row][col];
}

// Writes one cell, widening the table when the column lies up to three places from its edge: with
// 4 columns, column 6 is accepted and the table becomes 7 wide, while column 7 is out of range.
// Rows are not added here; AddRow has to come first. Writing the text already there leaves the
// table clean, so closing does not rewrite the file.
VdbStatus VdbEngine::setCell(int32_t col, int32_t row, const QString& text)
{
    if (!d->open)
        return d->done(VdbStatus::NotOpen);
    if (row < 0 || row >= maxRow() || col < 0 || col >= std::min(d->cols + 3, kVdbMaxColumns))
        return d->done(VdbStatus::OutOfRange);
    if (col < d->cols && d->rows[row][col] == text)
        return d->done(VdbStatus::Ok);
    d->widen(col + 1);
    d->rows[row][col] = text;
    return d->changed();
}

VdbStatus VdbEngine::setCell(int32_t col, int32_t row, int32_t value)
{
    return setCell(col, row, QString::number(value));
}

VdbStatus VdbEngine::setCell(int32_t col, int32_t row, double value)
{
    return setCell(col, row, FileNumberText(value));
}

VdbStatus VdbEngine::AddRow(int32_t k)
{
    if (!d->open)
        return d->done(VdbStatus::NotOpen);
    if (k < -1)
        return d->done(VdbStatus::OutOfRange);
    // The new row goes after row k, and -1 puts it first. With 3 rows, k = 0 inserts at 1 and k =
    // 9 is cut to 3, the end.
    const int32_t at = std::min(k + 1, maxRow());
    d->rows.insert(at, QStringList(d->cols));
    return d->changed();
}

VdbStatus VdbEngine::AddCol(int32_t k)
{
    if (!d->open)
        return d->done(VdbStatus::NotOpen);
    if (k < -1 || d->cols >= kVdbMaxColumns)
        return d->done(VdbStatus::OutOfRange);
    // Places the column as AddRow places a row: after k, first for -1, last when k is beyond the
    // edge. Columns to its right move up one index, so column numbers a caller holds may go stale.
    const int32_t at = std::min(k + 1, d->cols);
    for (QStringList& r : d->rows)
        r.insert(at, QString());
    ++d->cols;
    return d->changed();
}

VdbStatus VdbEngine::DeleteRow(int32_t k)
{
    if (!d->open)
        return d->done(VdbStatus::NotOpen);
    if (k < 0 || k >= maxRow())
        return d->done(VdbStatus::OutOfRange);
    d->rows.removeAt(k);
    return d->changed();
}

// Writes the table back if it was changed, and closes. A clean or partial table closes without
// touching the file, so edits to a partial one are dropped. When the file could not be read, or
// the write fails, the engine stays open with its rows and dirty mark, so a failed write can be
// tried again.
VdbStatus VdbEngine::CloseVDB()
{
    if (!d->open)
        return d->done(VdbStatus::NotOpen);
    if (d->keepOut != VdbStatus::Ok)
        return d->done(d->keepOut);
    if (!d->dirty || d->partial) {
        d->open = false;
        return d->done(VdbStatus::Ok);
    }
    // SQLite can create the file but not its folder, so a missing folder is reported before
    // anything is opened.
    const QFileInfo fi(d->path);
    if (!fi.exists() && !fi.absoluteDir().exists())
        return d->done(VdbStatus::IoError);

    Db db;
    int rc = db.open(d->path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // SQLite may quietly open a write-protected file read-only, so success alone does not show
    // that it can be written.
    if (rc != SQLITE_OK || sqlite3_db_readonly(db.h, "main") != 0)
        return d->done(VdbStatus::IoError);
    // IMMEDIATE takes the write lock before the format is checked, so no other writer can change
    // the file between the check and the commit.
    if ((rc = db.exec("BEGIN IMMEDIATE")) != SQLITE_OK)
        return d->done(VdbStatus::IoError);
    // The file may have been replaced since it was read.
    if ((rc = checkFormat(db.h, true, nullptr)) != SQLITE_OK) {
        db.exec("ROLLBACK");
        return d->done(statusOf(rc));
    }
    rc = d->writeTable(db.h);
    if (rc == SQLITE_OK)
        rc = db.exec("COMMIT");
    if (rc != SQLITE_OK) {
        // Undoes the dropped table as well, so after a failed write the file keeps its former
        // rows.
        db.exec("ROLLBACK");
        return d->done(VdbStatus::IoError);
    }
    // Cleared only after the commit has succeeded; until then the rows in memory may be the sole
    // copy of the edits.
    d->dirty = false;
    d->open = false;
    return d->done(VdbStatus::Ok);
}

// The reference points into the table and holds only until the rows are next changed or the engine
// is reopened. A row out of range gives a shared empty list, whose size is 0 rather than maxCol.
const QStringList& VdbEngine::rowCells(int32_t row) const
{
    static const QStringList none;
    return row >= 0 && row < maxRow() ? d->rows[row] : none;
}

VdbStatus VdbEngine::setRow(int32_t row, const QStringList& cells)
{
    if (!d->open)
        return d->done(VdbStatus::NotOpen);
    if (row < 0 || row >= maxRow() || cells.size() > kVdbMaxColumns)
        return d->done(VdbStatus::OutOfRange);
    // The copy is taken before widen, because `cells` may be a reference from rowCells into this
    // very table. A row shorter than the table is padded, so its remaining cells become empty; a
    // longer one widens every row.
    QStringList r = cells;
    d->widen(int32_t(r.size()));
    r.resize(d->cols);
    if (r == d->rows[row])
        return d->done(VdbStatus::Ok);
    d->rows[row] = std::move(r);
    return d->changed();
}

// State of one pass over a file. The connection is declared first and so destroyed last, after the
// statements made on it.
struct VdbReader::Impl {
    Db db;
    Stmt sel, count;
    std::vector<int> source;
    int32_t cols = 0;
    int32_t rows = 0;
    bool stepping = false;  // sel is on a row
    bool utf8 = false;      // the file keeps its texts as UTF-8
    VdbStatus status = VdbStatus::NotOpen;

    // Columns first to first + count - 1 of the current row into out.
    void cellsFrom(int32_t first, QUtf8StringView* out, int32_t count) const
    {
        // With no current row every cell comes out empty, as does a column the file lacks. The
        // views point into memory SQLite owns and hold only until the next step or until the
        // reader is closed or reopened.
        sqlite3_stmt* const st = stepping ? sel.h : nullptr;
        const auto known = int32_t(source.size());
        for (int32_t c = 0; c < count; ++c) {
            const int i = st && first + c < known ? source[size_t(first + c)] : -1;
            if (i < 0) {
                out[c] = {};
                continue;
            }
            // A UTF-8 text is taken where it lies; sqlite3_column_text would copy it to end it
            // with a NUL. Numbers are made text either way.
            const auto* p = reinterpret_cast<const char*>(utf8 ? sqlite3_column_blob(st, i)
                                                               : sqlite3_column_text(st, i));
            // The byte count is asked after the pointer, since fetching may convert the value. A
            // NULL cell has a null pointer and length 0, which keeps the comparison below from
            // touching it.
            qsizetype n = p ? sqlite3_column_bytes(st, i) : 0;
            // A leading byte-order mark is no part of the text, as QString::fromUtf8 (and so
            // OpenVDB) drops it: the loaders judge the same text that the grids show.
            if (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
                p += 3;
                n -= 3;
            }
            out[c] = p ? QUtf8StringView(p, n) : QUtf8StringView();
        }
    }

    // Runs on a fresh Impl. When the file has no records table, prepareRead's SQLITE_DONE skips
    // the remaining steps and goes to the caller with rows still 0.
    int start(const QString& path, int flags, int32_t limit)
    {
        int rc = db.open(path, flags);
        if (rc == SQLITE_OK) {
            // One pass over the whole file: its pages are mapped rather than copied in.
            db.exec("PRAGMA mmap_size = 1073741824");
            rc = prepareRead(db.h, limit, sel, source, cols);
        }
        if (rc == SQLITE_OK) {
            Stmt enc;
            // If the encoding cannot be read, utf8 stays false and cells go through
            // sqlite3_column_text, which gives UTF-8 whatever the file uses.
            if (enc.prepare(db.h, "PRAGMA encoding") == SQLITE_OK && sqlite3_step(enc.h) == SQLITE_ROW)
                utf8 = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(enc.h, 0)), "UTF-8") == 0;
        }
        if (rc == SQLITE_OK && (rc = count.prepare(db.h, "SELECT count(*) FROM records")) == SQLITE_OK) {
            // The statement is left on its row on purpose of neither reset nor finalize: while it
            // is active the read transaction stays open, so the rows next steps through are the
            // ones counted here.
            rc = sqlite3_step(count.h);
            if (rc == SQLITE_ROW) {
                rows = int32_t(std::clamp<sqlite3_int64>(sqlite3_column_int64(count.h, 0), 0, INT32_MAX));
                rc = SQLITE_OK;
            }
        }
        return rc;
    }
};

VdbReader::VdbReader() : d(std::make_unique<Impl>()) {}

VdbReader::~VdbReader() = default;

VdbStatus VdbReader::open(const QString& path, int32_t cols)
{
    d = std::make_unique<Impl>();
    const QFileInfo fi(path);
    if (!fi.exists())
        return d->status = VdbStatus::NotFound;
    if (fi.isDir())
        return d->status = VdbStatus::IoError;
    if (fi.size() == 0)
        return d->status = VdbStatus::NotFound;
    const QString file = fi.absoluteFilePath();
    const int32_t limit = std::max<int32_t>(cols, 1);
    int rc = ReadRollingBack([&](int flags) {
        // Each attempt starts from an empty Impl, which also closes the connection of the attempt
        // before it.
        d = std::make_unique<Impl>();
        return d->start(file, flags, limit);
    });
    if (rc == SQLITE_DONE)
        rc = SQLITE_OK;  // a record file without its table: no rows
    if (rc == SQLITE_OK)
        return d->status = VdbStatus::Ok;
    // Drops the half-opened state, so after a failure next returns false and both counts are 0.
    d = std::make_unique<Impl>();
    return d->status = statusOf(rc);
}

int32_t VdbReader::rowCount() const { return d->rows; }

int32_t VdbReader::colCount() const { return d->cols; }

bool VdbReader::next()
{
    // A closed reader, or a file without a records table, has no statement and so no row to step
    // to.
    d->stepping = d->sel.h && sqlite3_step(d->sel.h) == SQLITE_ROW;
    return d->stepping;
}

QUtf8StringView VdbReader::cell(int32_t col) const
{
    if (col < 0)
        return {};
    QUtf8StringView out[1];
    if (col < int32_t(d->source.size()))
        d->cellsFrom(col, out, 1);
    return out[0];
}

// `out` must have room for `count` views. The count may exceed the width of the table; the extra
// views are set empty.
void VdbReader::cells(QUtf8StringView* out, int32_t count) const { d->cellsFrom(0, out, count); }

VdbStatus VdbReader::status() const { return d->status; }

void VdbReader::close() { d = std::make_unique<Impl>(); }

bool VdbEngine::isOpen() const { return d->open; }

QString VdbEngine::path() const { return d->path; }

VdbStatus VdbEngine::lastStatus() const { return d->status; }

// State of one write transaction, which runs from open to commit. Row numbers are turned into
// table keys through `keys`: with the keys 0, 3, 4, row 1 is the record with key 3.
struct VdbWriter::Impl {
    Db db;
    bool began = false;
    bool fresh = false;       // the file held no tables: it gets the record file's marks
    int32_t metaCols = 0;     // the width vdb_meta gives
    std::vector<bool> has;    // the data columns the table has, by index
    std::vector<int64_t> keys;  // the row keys, in the order OpenVDB numbers the rows
    std::vector<std::pair<int64_t, std::unique_ptr<Stmt>>> updates;  // by (first column, count)
    std::unique_ptr<Stmt> insert;  // an empty row; made again when the table widens
    VdbStatus status = VdbStatus::NotOpen;

    // A writer dropped or reopened without commit leaves the file's contents as they were. The
    // rollback runs here, before the members and their connection are destroyed.
    ~Impl()
    {
        if (began)
            db.exec("ROLLBACK");
    }
    // Ends the transaction and keeps the reason in `status`, so setCells, setMeta and commit give
    // that same reason until the writer is opened again.
    VdbStatus fail(VdbStatus s)
    {
        if (began)
            db.exec("ROLLBACK");
        began = false;
        return status = s;
    }
    int32_t width() const { return std::max<int32_t>(metaCols, int32_t(has.size())); }
    int start();
    bool widen(int32_t cols);
    bool appendEmpty();
    Stmt* update(int32_t firstCol, int32_t count);
};

// Checks or marks the file, then learns its columns and row keys. It runs inside the transaction
// open has begun, so marks put into a new file vanish again if a later step fails. The "cols"
// entry is left to commit, when the final width is known.
int VdbWriter::Impl::start()
{
    Stmt tables;
    int rc = tables.prepare(db.h, "SELECT count(*) FROM sqlite_master");
    if (rc != SQLITE_OK || (rc = sqlite3_step(tables.h)) != SQLITE_ROW)
        return rc;
    fresh = sqlite3_column_int(tables.h, 0) == 0;
    if (fresh) {
        rc = db.exec("CREATE TABLE vdb_meta(key TEXT PRIMARY KEY, value TEXT)");
        if (rc != SQLITE_OK)
            return rc;
        Stmt meta;
        if ((rc = meta.prepare(db.h, "INSERT INTO vdb_meta(key, value) VALUES ('format', ?1), "
                                     "('version', ?2)")) != SQLITE_OK)
            return rc;
        sqlite3_bind_text(meta.h, 1, kFormat, -1, SQLITE_STATIC);
        sqlite3_bind_text(meta.h, 2, kVersion, -1, SQLITE_STATIC);
        if ((rc = sqlite3_step(meta.h)) != SQLITE_DONE)
            return rc;
    } else if ((rc = checkFormat(db.h, false, &metaCols)) != SQLITE_OK) {
        return rc;
    }

    // The data columns, by name, as the readers find them.
    bool table = false;
    {
        Stmt info;
        if ((rc = info.prepare(db.h, "SELECT name FROM pragma_table_info('records')")) != SQLITE_OK)
            return rc;
        while ((rc = sqlite3_step(info.h)) == SQLITE_ROW) {
            // The query gives no rows at all when the table does not exist, so one row is enough
            // to show that it does.
            table = true;
            const int c = dataColumnIndex(reinterpret_cast<const char*>(sqlite3_column_text(info.h, 0)));
            if (c < 0)
                continue;
            if (c >= int(has.size()))
                has.resize(size_t(c) + 1, false);
            has[size_t(c)] = true;
        }
        if (rc != SQLITE_DONE)
            return rc;
    }
    // The table starts with its key alone; widen adds data columns as cells are written.
    if (!table && (rc = db.exec("CREATE TABLE records(row INTEGER PRIMARY KEY)")) != SQLITE_OK)
        return rc;

    Stmt rows;
    if ((rc = rows.prepare(db.h, "SELECT row FROM records ORDER BY row")) != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(rows.h)) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(rows.h, 0));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Makes sure the columns c0 to c(cols - 1) all exist, filling gaps as well. With c0 and c2
// present, a call for 4 adds c1 and c3. On false some columns may already have been added, so the
// caller must roll back.
bool VdbWriter::Impl::widen(int32_t cols)
{
    if (cols > kVdbMaxColumns)
        return false;
    // The size is compared first, so the range given to all_of cannot run past the end of `has`.
    if (cols <= int32_t(has.size()) &&
        std::all_of(has.begin(), has.begin() + cols, [](bool b) { return b; }))
        return true;
    if (int32_t(has.size()) < cols)
        has.resize(size_t(cols), false);
    for (int32_t c = 0; c < cols; ++c) {
        if (has[size_t(c)])
            continue;
        // Rows already there read the new column as the empty text, as a rewrite would give.
        const QByteArray add = "ALTER TABLE records ADD COLUMN c" + QByteArray::number(c) + " TEXT DEFAULT ''";
        if (db.exec(add.constData()) != SQLITE_OK)
            return false;
        has[size_t(c)] = true;
    }
    insert.reset();
    return true;
}

bool VdbWriter::Impl::appendEmpty()
{
    if (!insert) {
        // Every data column holds the empty text, as in a row the engine adds.
        QByteArray sql = "INSERT INTO records(row";
        QByteArray values = ") VALUES (?1";
        for (size_t c = 0; c < has.size(); ++c) {
            if (!has[c])
                continue;
            sql += ", c" + QByteArray::number(qsizetype(c));
            values += ", ''";
        }
        insert = std::make_unique<Stmt>();
        if (insert->prepare(db.h, sql + values + ")") != SQLITE_OK) {
            insert.reset();
            return false;
        }
    }
    // One above the last key, so the new row sorts after all the others: keys 0, 3, 4 are followed
    // by 5, and an empty table starts at 0. The number is kept only once the insert has succeeded,
    // so `keys` and the table stay in step.
    const int64_t key = keys.empty() ? 0 : keys.back() + 1;
    sqlite3_bind_int64(insert->h, 1, key);
    const int rc = sqlite3_step(insert->h);
    sqlite3_reset(insert->h);
    if (rc != SQLITE_DONE)
        return false;
    keys.push_back(key);
    return true;
}

// Gives the statement that writes `count` cells from firstCol, prepared at first use and kept for
// later rows. For firstCol 2 and count 3 the id is 2 * 4294967296 + 3 = 8589934595, and the
// statement sets c2 = ?2, c3 = ?3, c4 = ?4 where row = ?1. Null means it could not be prepared.
Stmt* VdbWriter::Impl::update(int32_t firstCol, int32_t count)
{
    const int64_t id = (int64_t(firstCol) << 32) | uint32_t(count);
    for (auto& [k, st] : updates)
        if (k == id)
            return st.get();
    QByteArray sql = "UPDATE records SET ";
    for (int32_t i = 0; i < count; ++i)
        sql += (i ? ", c" : "c") + QByteArray::number(firstCol + i) + " = ?" + QByteArray::number(i + 2);
    sql += " WHERE row = ?1";
    auto st = std::make_unique<Stmt>();
    if (st->prepare(db.h, sql) != SQLITE_OK)
        return nullptr;
    updates.emplace_back(id, std::move(st));
    // The vector holds pointers, so the statement itself stays in place when the vector grows.
    return updates.back().second.get();
}

VdbWriter::VdbWriter() : d(std::make_unique<Impl>()) {}

VdbWriter::~VdbWriter() = default;

// Begins a new transaction, rolling back one still open from before. The file may be new, but its
// folder must exist. The write lock is held until commit, a failure or the end of the writer, so
// other writers wait that long.
VdbStatus VdbWriter::open(const QString& path)
{
    d = std::make_unique<Impl>();
    const QFileInfo fi(path);
    if (fi.isDir() || (!fi.exists() && !fi.absoluteDir().exists()))
        return d->status = VdbStatus::IoError;
    int rc = d->db.open(fi.absoluteFilePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK || sqlite3_db_readonly(d->db.h, "main") != 0)
        return d->fail(VdbStatus::IoError);
    // Something that is no database at all fails here.
    if ((rc = d->db.exec("BEGIN IMMEDIATE")) != SQLITE_OK)
        return d->fail(statusOf(rc));
    // Set only once BEGIN has succeeded, so fail and the destructor roll back just when there is a
    // transaction.
    d->began = true;
    rc = d->start();
    if (rc != SQLITE_OK)
        return d->fail(statusOf(rc));
    return d->status = VdbStatus::Ok;
}

int32_t VdbWriter::rowCount() const { return int32_t(d->keys.size()); }

// Reads on the writer's own connection, so cells written earlier in this transaction are included.
// The list has one text per row; a column the table lacks, or a failed query, leaves them empty.
QStringList VdbWriter::column(int32_t col)
{
    QStringList texts(rowCount());
    if (!d->began || col < 0 || col >= int32_t(d->has.size()) || !d->has[size_t(col)])
        return texts;
    Stmt sel;
    if (sel.prepare(d->db.h, "SELECT c" + QByteArray::number(col) + " FROM records ORDER BY row") != SQLITE_OK)
        return texts;
    for (qsizetype i = 0; i < texts.size() && sqlite3_step(sel.h) == SQLITE_ROW; ++i)
        texts[i] = columnText(sel.h, 0);
    return texts;
}

VdbStatus VdbWriter::setCells(int32_t row, int32_t firstCol, const QUtf8StringView* cells, int32_t count)
{
    // After a commit the status is Ok but no transaction runs, so the answer is NotOpen; after a
    // failure it is the stored reason.
    if (!d->began)
        return d->status == VdbStatus::Ok ? VdbStatus::NotOpen : d->status;
    // Bad arguments are refused before anything is written and leave the transaction running,
    // unlike the failures below, which undo all of it.
    if (row < 0 || firstCol < 0 || count <= 0 || firstCol + count > kVdbMaxColumns)
        return VdbStatus::OutOfRange;
    if (!d->widen(firstCol + count))
        return d->fail(VdbStatus::IoError);
    // Rows up to the wanted one are created empty: with 2 rows in the table, writing row 4 adds
    // rows 2, 3 and 4.
    while (rowCount() <= row)
        if (!d->appendEmpty())
            return d->fail(VdbStatus::IoError);
    Stmt* st = d->update(firstCol, count);
    if (!st)
        return d->fail(VdbStatus::IoError);
    sqlite3_bind_int64(st->h, 1, d->keys[size_t(row)]);
    for (int32_t i = 0; i < count; ++i) {
        const QUtf8StringView t = cells[i];
        // A view without data is the empty text, never NULL.
        sqlite3_bind_text(st->h, i + 2, t.data() ? t.data() : "", int(t.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(st->h);
    sqlite3_reset(st->h);
    // The cached statement outlives this call but the caller's texts need not, so the pointers
    // bound without a copy are let go.
    sqlite3_clear_bindings(st->h);
    if (rc != SQLITE_DONE)
        return d->fail(VdbStatus::IoError);
    return VdbStatus::Ok;
}

VdbStatus VdbWriter::setMeta(const QString& key, const QString& value)
{
    if (!d->began)
        return d->status == VdbStatus::Ok ? VdbStatus::NotOpen : d->status;
    // The layout marks are refused because a changed format or version would make the file
    // unreadable and a wrong cols would misstate its width. The transaction goes on.
    if (key.isEmpty() || IsLayoutMark(key))
        return VdbStatus::OutOfRange;
    Stmt meta;
    if (meta.prepare(d->db.h, "INSERT OR REPLACE INTO vdb_meta(key, value) VALUES (?1, ?2)") != SQLITE_OK)
        return d->fail(VdbStatus::IoError);
    const QByteArray k = key.toUtf8(), v = value.toUtf8();
    sqlite3_bind_text(meta.h, 1, k.constData(), int(k.size()), SQLITE_STATIC);
    sqlite3_bind_text(meta.h, 2, v.constData(), int(v.size()), SQLITE_STATIC);
    if (sqlite3_step(meta.h) != SQLITE_DONE)
        return d->fail(VdbStatus::IoError);
    return VdbStatus::Ok;
}

VdbStatus VdbWriter::commit()
{
    if (!d->began)
        return d->status == VdbStatus::Ok ? VdbStatus::NotOpen : d->status;
    // The stored width is raised but not lowered: with 4 stored and columns up to c5 it becomes 6.
    // A new file gets the entry even when its width is 0.
    if (d->fresh || d->width() > d->metaCols) {
        Stmt meta;
        const QByteArray cols = QByteArray::number(d->width());
        if (meta.prepare(d->db.h, "INSERT OR REPLACE INTO vdb_meta(key, value) VALUES ('cols', ?1)") != SQLITE_OK)
            return d->fail(VdbStatus::IoError);
        sqlite3_bind_text(meta.h, 1, cols.constData(), -1, SQLITE_STATIC);
        if (sqlite3_step(meta.h) != SQLITE_DONE)
            return d->fail(VdbStatus::IoError);
    }
    d->updates.clear();
    d->insert.reset();
    if (d->db.exec("COMMIT") != SQLITE_OK)
        return d->fail(VdbStatus::IoError);
    // The transaction is over, so the destructor has nothing to roll back, and open must be called
    // before more can be written.
    d->began = false;
    return d->status = VdbStatus::Ok;
}

VdbStatus VdbWriter::status() const { return d->status; }

// Reads one entry of the meta table without loading any rows. An absent entry, a missing file and
// a failed read all give the null text, so the caller cannot tell them apart.
QString VdbMeta(const QString& path, const QString& key)
{
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.size() == 0 || key.isEmpty())
        return QString();
    QString value;
    const int rc = ReadRollingBack([&](int flags) {
        value.clear();
        Db db;
        const int opened = db.open(fi.absoluteFilePath(), flags);
        return opened == SQLITE_OK ? checkFormat(db.h, false, nullptr, key, &value) : opened;
    });
    // checkFormat may have filled `value` before it rejected the file, so the code decides whether
    // it counts.
    return rc == SQLITE_OK ? value : QString();
}

// Adds rows at the end of an existing file without reading the others, all of them or none.
// `firstRow` gets the number OpenVDB will give the first new row, and is left untouched on
// failure.
VdbStatus AppendVdbRows(const QString& path, const QVector<QStringList>& rows, int32_t* firstRow)
{
    const QFileInfo fi(path);
    if (!fi.exists() || (fi.isFile() && fi.size() == 0))
        return VdbStatus::NotFound;
    int32_t width = 0;
    for (const QStringList& r : rows)
        width = std::max<int32_t>(width, int32_t(r.size()));
    if (width > kVdbMaxColumns)
        return VdbStatus::OutOfRange;
    Db db;
    int rc = db.open(path, SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK || sqlite3_db_readonly(db.h, "main") != 0)
        return VdbStatus::IoError;
    if ((rc = db.exec("BEGIN IMMEDIATE")) != SQLITE_OK)
        return statusOf(rc);
    // Each early return below undoes the whole append through this guard. It is declared after db,
    // so it runs while the connection is still open.
    struct Rollback {
        Db& db;
        bool done = false;
        ~Rollback()
        {
            if (!done)
                db.exec("ROLLBACK");
        }
    } rollback{db};
    int metaCols = 0;
    if ((rc = checkFormat(db.h, false, &metaCols)) != SQLITE_OK)
        return statusOf(rc);

    // The data columns the table has, by name; the missing ones up to the new width are added.
    std::vector<bool> has;
    {
        Stmt info;
        if (info.prepare(db.h, "SELECT name FROM pragma_table_info('records')") != SQLITE_OK)
            return VdbStatus::IoError;
        while ((rc = sqlite3_step(info.h)) == SQLITE_ROW) {
            const int c = dataColumnIndex(reinterpret_cast<const char*>(sqlite3_column_text(info.h, 0)));
            if (c >= 0) {
                if (c >= int(has.size()))
                    has.resize(size_t(c) + 1, false);
                has[size_t(c)] = true;
            }
        }
        // A missing table and a table without data columns both leave `has` empty, and neither is
        // taken as a record file to append to.
        if (rc != SQLITE_DONE || has.empty())
            return has.empty() ? VdbStatus::NotRecordFile : VdbStatus::IoError;
    }
    for (int32_t c = 0; c < width; ++c) {
        if (c < int32_t(has.size()) && has[size_t(c)])
            continue;
        const QByteArray add = "ALTER TABLE records ADD COLUMN c" + QByteArray::number(c) + " TEXT";
        if (db.exec(add.constData()) != SQLITE_OK)
            return VdbStatus::IoError;
    }

    Stmt count;
    if (count.prepare(db.h, "SELECT count(*), coalesce(max(row), -1) FROM records") != SQLITE_OK ||
        sqlite3_step(count.h) != SQLITE_ROW)
        return VdbStatus::IoError;
    // The count and the highest key differ once the keys have gaps. With keys 0, 3, 4 the first
    // new row is number 3 but gets key 5; in an empty table both are 0, since max falls back to
    // -1.
    const int32_t before = sqlite3_column_int(count.h, 0);
    int64_t next = sqlite3_column_int64(count.h, 1) + 1;

    for (const QStringList& r : rows) {
        QByteArray sql = "INSERT INTO records(row";
        QByteArray values = ") VALUES (?";
        for (qsizetype c = 0; c < r.size(); ++c) {
            sql += ", c" + QByteArray::number(c);
            values += ", ?";
        }
        // Each row gets its own statement because rows may differ in length. Columns past a short
        // row's end are not named, so they take the column's default.
        Stmt ins;
        if (ins.prepare(db.h, sql + values + ")") != SQLITE_OK)
            return VdbStatus::IoError;
        sqlite3_bind_int64(ins.h, 1, next++);
        for (qsizetype c = 0; c < r.size(); ++c)
            sqlite3_bind_text16(ins.h, int(c) + 2, r[c].utf16(), int(r[c].size() * sizeof(char16_t)),
                                SQLITE_STATIC);
        if (sqlite3_step(ins.h) != SQLITE_DONE)
            return VdbStatus::IoError;
    }
    // The stored width only grows here; narrower rows leave it as it was.
    if (width > metaCols) {
        Stmt meta;
        const QByteArray cols = QByteArray::number(width);
        if (meta.prepare(db.h, "INSERT OR REPLACE INTO vdb_meta(key, value) VALUES ('cols', ?1)") != SQLITE_OK)
            return VdbStatus::IoError;
        sqlite3_bind_text(meta.h, 1, cols.constData(), -1, SQLITE_STATIC);
        if (sqlite3_step(meta.h) != SQLITE_DONE)
            return VdbStatus::IoError;
    }
    if (db.exec("COMMIT") != SQLITE_OK)
        return VdbStatus::IoError;
    // Set after the commit, so that a commit that fails is still rolled back by the guard.
    rollback.done = true;
    if (firstRow)
        *firstRow = before;
    return VdbStatus::Ok;
}

} // namespace vendaro
