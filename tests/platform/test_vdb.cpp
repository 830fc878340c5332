/*
 * Puts the record-file store through normal use, damage and interruption. VdbEngine loads a table
 * at OpenVDB, changes it in memory and writes it at CloseVDB; VdbReader, VdbWriter and
 * AppendVdbRows work on a file without an engine. Results are checked through a fresh engine and
 * through plain SQLite, so a mistake shared by the engine's reading and writing still shows.
 * Locks, file modes and kills need a second process: the child roles defined here play that part,
 * and where timing matters they print a line that the test waits for before it goes on.
 */
#include "helpers/child.h"
#include "platform/textnum.h"
#include "platform/vdb.h"
#include "vdb_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <functional>
#include <cstdio>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <utime.h>

using namespace vendaro;
using vendaro::test::childRole;
using Table = QVector<QStringList>;

namespace {

// --- plain SQLite, as an outside tool sees the file ---

QStringList query(const QString& path, const char* sql) { return vendaro::test::SqlQuery(path, sql); }

bool exec(const QString& path, const char* sql) { return vendaro::test::SqlExec(path, sql); }

// A file that can't be opened gives the same empty array as a zero-length one.
QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE leaves only this function, which must return void for that, and the caller carries
// on. The file is closed on return, so its bytes are in place before anyone opens it.
void writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// --- through the engine ---

void fill(VdbEngine& e, const Table& rows)
{
    // maxRow() - 1 means "after the last row", and for an empty table it is -1, which inserts at
    // the front. Once the row is added, the same expression names the new row.
    for (const QStringList& r : rows) {
        ASSERT_EQ(e.AddRow(e.maxRow() - 1), VdbStatus::Ok);
        ASSERT_EQ(e.setRow(e.maxRow() - 1, r), VdbStatus::Ok);
    }
}

VdbStatus writeTable(const QString& path, const Table& rows)
{
    // The status of the open is ignored because NotFound is normal for a new file. Rows already in
    // an existing file stay, and the new ones go after them, so tests that want a fresh table
    // remove the file first.
    VdbEngine e;
    e.OpenVDB(path);
    fill(e, rows);
    return e.CloseVDB();
}

Table contents(const VdbEngine& e)
{
    Table t;
    for (int32_t r = 0; r < e.maxRow(); ++r)
        t << e.rowCells(r);
    return t;
}

Table readTable(const QString& path)
{
    // The status is dropped, so a missing, locked or foreign file comes back as an empty table.
    // Nothing is changed here, so the engine needs no CloseVDB.
    VdbEngine e;
    e.OpenVDB(path);
    return contents(e);
}

// Turns a list into a table one column wide: {"a", "b"} becomes the rows {"a"} and {"b"}.
Table column0(const QStringList& cells)
{
    Table t;
    for (const QString& c : cells)
        t << QStringList{c};
    return t;
}

// GoogleTest builds a new fixture for each test, so each one gets its own empty folder, removed
// together with its files at the end.
class VdbTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& name = QStringLiteral("t.vdb")) const { return dir.filePath(name); }
};

// --- child roles ---

// Holds an exclusive lock on the file for the given milliseconds.
int lockChild(const QStringList& args)
{
    sqlite3* db = nullptr;
    // With a rollback journal an exclusive transaction keeps out readers as well as writers, so
    // both OpenVDB and CloseVDB can be tested against it.
    if (sqlite3_open(args.value(0).toUtf8().constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    std::puts("locked");
    // Output to a pipe is held back until the buffer fills or the process ends. Without the flush
    // the parent would wait for "locked" until the lock was already gone.
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(args.value(1).toInt()));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
// The constant exists for its initialiser, which ties the role name to the function at program
// start, before a child is asked to play it.
const bool kLockRole = childRole("vdb-lock", &lockChild);

// Rewrites every cell of the table from one version letter to the other.
int flipChild(const QStringList& args)
{
    VdbEngine e;
    if (e.OpenVDB(args.value(0)) != VdbStatus::Ok)
        return 2;
    // The whole file holds one version, so its first cell tells the direction. Running the role
    // again flips the table back.
    const QChar to = e.cell(0, 0).startsWith('A') ? 'B' : 'A';
    for (int32_t r = 0; r < e.maxRow(); ++r) {
        QStringList cells = e.rowCells(r);
        // The first character of a cell is its version letter, so this role needs a table without
        // empty cells.
        for (QString& c : cells)
            c[0] = to;
        e.setRow(r, cells);
    }
    // Marks the start of the close for the parent, which counts its delay before the kill from
    // this line. Loading and editing are finished by now and don't eat into that delay.
    std::puts("closing");
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    const VdbStatus s = e.CloseVDB();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - t0).count();
    // The parent takes the duration from the second word of the second line, so the form of both
    // printed lines matters.
    std::printf("closed %lld\n", static_cast<long long>(ms));
    return s == VdbStatus::Ok ? 0 : 1;
}
const bool kFlipRole = childRole("vdb-flip", &flipChild);

// In a folder of its own, makes the file (or its folder) read-only, and checks that a close
// fails without losing the change and succeeds once writing is possible again.
int readOnlyChild(const QStringList& args)
{
    const QString folder = args.value(0);
    // The two forms block different steps: a read-only file refuses the write itself, while a
    // read-only folder stops SQLite from creating its journal beside the file.
    const bool lockFolder = args.value(1) == QLatin1String("folder");
    const QString path = folder + "/t.vdb";
    const QByteArray target = QFile::encodeName(lockFolder ? folder : path);
    // The child reports through its exit code alone, so each step from 10 to 14 has its own
    // number.
    if (!QDir().mkpath(folder) || writeTable(path, {{"old"}}) != VdbStatus::Ok)
        return 10;
    ::chmod(target.constData(), lockFolder ? 0555 : 0444);
    VdbEngine e;
    if (e.OpenVDB(path) != VdbStatus::Ok || e.setCell(0, 0, QStringLiteral("new")) != VdbStatus::Ok)
        return 11;
    if (e.CloseVDB() != VdbStatus::IoError)
        return 12;
    // After the failed close both sides are checked: the file still holds the old text and the
    // engine still holds the new one.
    if (readTable(path) != Table{{"old"}} || e.cell(0, 0) != QLatin1String("new"))
        return 13;
    ::chmod(target.constData(), lockFolder ? 0755 : 0644);
    // The same engine closes again without a new open or edit. A failed close must therefore keep
    // both the path and the mark that something changed.
    if (e.CloseVDB() != VdbStatus::Ok || readTable(path) != Table{{"new"}})
        return 14;
    return 0;
}
const bool kReadOnlyRole = childRole("vdb-readonly", &readOnlyChild);

} // namespace

TEST_F(VdbTest, RoundTripKeepsTextsAndNumbers)
{
    // Covers a null text, quotes, text that looks like SQL, control characters, an emoji that
    // takes two UTF-16 units, and a long cell.
    const QString awkward[] = {
        QString(), QStringLiteral("Цена с НП"), QStringLiteral("a'b\"c"),
        QStringLiteral("'); DROP TABLE records; --"), QStringLiteral("line1\nline2\ttab"),
        QStringLiteral("😀 ёЁ"), QString(10000, 'x'),
    };
    {
        VdbEngine e;
        e.OpenVDB(file());
        // -1 puts a row in front and 0 puts one after row 0, so the empty table now has rows 0 and
        // 1.
        ASSERT_EQ(e.AddRow(-1), VdbStatus::Ok);
        ASSERT_EQ(e.AddRow(0), VdbStatus::Ok);
        int col = 0;
        // The table starts without columns, and each write beyond the last one widens it, up to
        // seven.
        for (const QString& t : awkward)
            ASSERT_EQ(e.setCell(col++, 0, t), VdbStatus::Ok) << col;
        EXPECT_EQ(e.setCell(0, 1, int32_t(0)), VdbStatus::Ok);
        EXPECT_EQ(e.setCell(1, 1, int32_t(-17)), VdbStatus::Ok);
        // The int32_t casts choose the integer overload, and the two extremes must come through
        // with all their digits.
        EXPECT_EQ(e.setCell(2, 1, int32_t(INT_MIN)), VdbStatus::Ok);
        EXPECT_EQ(e.setCell(3, 1, int32_t(INT_MAX)), VdbStatus::Ok);
        EXPECT_EQ(e.setCell(4, 1, 2.5), VdbStatus::Ok);
        EXPECT_EQ(e.setCell(5, 1, 0.1 + 0.2), VdbStatus::Ok);
        ASSERT_EQ(e.CloseVDB(), VdbStatus::Ok);
    }
    VdbEngine e;
    ASSERT_EQ(e.OpenVDB(file()), VdbStatus::Ok);
    EXPECT_EQ(e.maxRow(), 2);
    EXPECT_EQ(e.maxCol(), 7);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(e.cell(c, 0), awkward[c]) << c;
    // Cells are kept as text, so 0.1 + 0.2 returns as "0.3". The seventh cell was not written in
    // this row; it exists because row 0 is that wide.
    const QStringList numbers = {"0", "-17", "-2147483648", "2147483647", "2.5", "0.3", ""};
    EXPECT_EQ(e.rowCells(1), numbers);
    EXPECT_NE(e.cell(4, 1), QLatin1String("2")); // not cut to a whole number
}

TEST_F(VdbTest, ReadsOutsideTheTableGiveEmptyText)
{
    VdbEngine e;
    e.OpenVDB(file());
    fill(e, {{"a", "b"}, {"c", "d"}});
    // An outside cell reads the same as an empty one, so a caller who must tell them apart has to
    // compare with maxRow() and maxCol(). For rowCells the difference shows: outside the table the
    // list itself is empty.
    const struct { int32_t col, row; } outside[] = {
        {2, 0}, {0, 2}, {-1, 0}, {0, -1}, {32767, 32767}, {INT_MIN, INT_MIN}};
    for (const auto& at : outside)
        EXPECT_EQ(e.cell(at.col, at.row), QString()) << at.col << "," << at.row;
    EXPECT_TRUE(e.rowCells(2).isEmpty());
    EXPECT_TRUE(e.rowCells(-1).isEmpty());
    EXPECT_EQ(e.cell(1, 1), QLatin1String("d"));
}

TEST_F(VdbTest, CellWritesWidenUpToThreeColumnsOfExistingRows)
{
    // A write may reach three columns past the last one. With two columns the last index is 1, so
    // column 4 is accepted and makes five, while column 5 is refused. Rows don't grow this way:
    // row 3 of a three-row table is refused.
    const struct {
        int32_t col, row;
        VdbStatus status;
        int32_t maxCol;
    } cases[] = {
        {1, 2, VdbStatus::Ok, 2},         {2, 0, VdbStatus::Ok, 3},
        {4, 1, VdbStatus::Ok, 5},         {5, 0, VdbStatus::OutOfRange, 2},
        {0, 3, VdbStatus::OutOfRange, 2}, {0, -1, VdbStatus::OutOfRange, 2},
        {-1, 0, VdbStatus::OutOfRange, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "col " << c.col << " row " << c.row);
        // fill adds to whatever the file already holds, so the previous case has to go first.
        QFile::remove(file());
        VdbEngine e;
        e.OpenVDB(file());
        fill(e, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
        EXPECT_EQ(e.setCell(c.col, c.row, QStringLiteral("x")), c.status);
        EXPECT_EQ(e.maxCol(), c.maxCol);
        EXPECT_EQ(e.maxRow(), 3);
        // A refused write leaves the engine usable, and the earlier changes are still saved.
        ASSERT_EQ(e.CloseVDB(), VdbStatus::Ok);
        const Table t = readTable(file());
        ASSERT_EQ(t.size(), 3);
        for (const QStringList& r : t)
            EXPECT_EQ(r.size(), c.maxCol);
        if (c.status == VdbStatus::Ok) {
            EXPECT_EQ(t[c.row][c.col], QLatin1String("x"));
        }
    }
    // Each widening counts from the new last column.
    VdbEngine e;
    // The file comes from the last case and has two columns. Column 4 widens it to five, and that
    // brings column 6 within reach; from the original two columns it would be refused.
    e.OpenVDB(file());
    EXPECT_EQ(e.setCell(4, 0, QStringLiteral("y")), VdbStatus::Ok);
    EXPECT_EQ(e.setCell(6, 0, QStringLiteral("z")), VdbStatus::Ok);
    EXPECT_EQ(e.maxCol(), 7);
}

TEST_F(VdbTest, AddRowAddColAndDeleteRowMoveTheRest)
{
    enum Op { Row, Col, Delete };
    const QStringList start = {"x0", "x1", "x2"};
    // For Row and Col, k is the index to insert after: -1 means the front, anything past the end
    // appends, and below -1 is refused. Delete is strict and takes only an index that exists.
    const struct {
        Op op;
        int32_t k;
        VdbStatus status;
        QStringList after;
    } cases[] = {
        {Row, 0, VdbStatus::Ok, {"x0", "", "x1", "x2"}},
        {Row, 1, VdbStatus::Ok, {"x0", "x1", "", "x2"}},
        {Row, 2, VdbStatus::Ok, {"x0", "x1", "x2", ""}},
        {Row, 500, VdbStatus::Ok, {"x0", "x1", "x2", ""}},
        {Row, -1, VdbStatus::Ok, {"", "x0", "x1", "x2"}},
        {Row, -2, VdbStatus::OutOfRange, start},
        {Col, 0, VdbStatus::Ok, {"x0", "", "x1", "x2"}},
        {Col, 2, VdbStatus::Ok, {"x0", "x1", "x2", ""}},
        {Col, 9, VdbStatus::Ok, {"x0", "x1", "x2", ""}},
        {Col, -1, VdbStatus::Ok, {"", "x0", "x1", "x2"}},
        {Col, -2, VdbStatus::OutOfRange, start},
        {Delete, 0, VdbStatus::Ok, {"x1", "x2"}},
        {Delete, 1, VdbStatus::Ok, {"x0", "x2"}},
        {Delete, 2, VdbStatus::Ok, {"x0", "x1"}},
        {Delete, 3, VdbStatus::OutOfRange, start},
        {Delete, -1, VdbStatus::OutOfRange, start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " k " << c.k);
        // Rows are the cells of column 0; columns are the cells of two equal rows.
        const auto shape = [&](const QStringList& cells) {
            // With two equal rows a column insert must shift both of them; a shift in one row
            // alone would show.
            return c.op == Col ? Table{cells, cells} : column0(cells);
        };
        QFile::remove(file());
        VdbEngine e;
        e.OpenVDB(file());
        fill(e, shape(start));
        const VdbStatus s = c.op == Row ? e.AddRow(c.k) : c.op == Col ? e.AddCol(c.k) : e.DeleteRow(c.k);
        EXPECT_EQ(s, c.status);
        // The table is compared in memory first and again from the file, so a failure tells
        // whether the edit or the save went wrong.
        EXPECT_EQ(contents(e), shape(c.after));
        ASSERT_EQ(e.CloseVDB(), VdbStatus::Ok);
        EXPECT_EQ(readTable(file()), shape(c.after));
    }
    // An empty table: both "after the last row" forms append row 0.
    for (int32_t k : {-1, 0}) {
        // Both rounds use the same name, yet each must end with one row: an engine destroyed
        // without CloseVDB leaves no file behind.
        VdbEngine e;
        e.OpenVDB(file(QStringLiteral("empty.vdb")));
        EXPECT_EQ(e.AddRow(k), VdbStatus::Ok);
        EXPECT_EQ(e.maxRow(), 1);
    }
}

TEST_F(VdbTest, FileIsPlainSqliteWithOneFileInTheFolder)
{
    ASSERT_EQ(writeTable(file(), {{"a", "b"}, {"", "Цена"}}), VdbStatus::Ok);
    EXPECT_EQ(query(file(), "SELECT key, value FROM vdb_meta ORDER BY key"),
              (QStringList{"cols|2", "format|vendaro-vdb", "version|1"}));
    EXPECT_EQ(query(file(), "SELECT row, c0, c1 FROM records ORDER BY row"),
              (QStringList{"0|a|b", "1||Цена"}));
    // In this mode SQLite deletes its journal at the end of a transaction, which is why the folder
    // can hold just the one file. Write-ahead logging would keep extra files beside it while in
    // use.
    EXPECT_EQ(query(file(), "PRAGMA journal_mode"), QStringList{"delete"});

    // The next operation may reopen at once; nothing is left beside the file.
    VdbEngine first, second;
    // The two engines take turns, so each open must pick up what the other has just written. The
    // number differs every time, so each of the twenty closes really writes, and 19 is the last.
    for (int i = 0; i < 20; ++i) {
        VdbEngine& e = i % 2 ? first : second;
        ASSERT_EQ(e.OpenVDB(file()), VdbStatus::Ok);
        ASSERT_EQ(e.setCell(0, 0, int32_t(i)), VdbStatus::Ok);
        ASSERT_EQ(e.CloseVDB(), VdbStatus::Ok);
    }
    EXPECT_EQ(readTable(file())[0][0], QLatin1String("19"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.vdb"});
}

TEST_F(VdbTest, HandEditsInAnSqliteToolAreRead)
{
    ASSERT_EQ(writeTable(file(), {{"r0", "x"}, {"r1", "y"}, {"r2", "z"}}), VdbStatus::Ok);
    // Row numbers give only the order, so -5 comes first and 1000 last. The clashing insert is
    // ignored and r1 stays. The added column is not counted in the stored 'cols', yet it must be
    // read, with NULL as empty text.
    ASSERT_TRUE(exec(file(),
                     "INSERT INTO records(row, c0) VALUES (1000, 'last'), (-5, 'first');"
                     "UPDATE records SET c1 = NULL WHERE row = 0;"
                     "INSERT INTO records(row, c0, c1) VALUES (1, 'clash', '') "
                     "  ON CONFLICT(row) DO NOTHING;"
                     "ALTER TABLE records ADD COLUMN c2 TEXT;"
                     "UPDATE records SET c2 = 'new' WHERE row = 2;"));
    VdbEngine e;
    ASSERT_EQ(e.OpenVDB(file()), VdbStatus::Ok);
    EXPECT_EQ(contents(e), (Table{{"first", "", ""},
                                  {"r0", "", ""},
                                  {"r1", "y", ""},
                                  {"r2", "z", "new"},
                                  {"last", "", ""}}));
    // The next write renumbers the rows and records the new width.
    ASSERT_EQ(e.setCell(1, 0, QStringLiteral("f")), VdbStatus::Ok);
    ASSERT_EQ(e.CloseVDB(), VdbStatus::Ok);
    // The gaps and the negative number are gone: five rows are numbered 0 to 4 in the order in
    // which they were read.
    EXPECT_EQ(query(file(), "SELECT group_concat(row) FROM records"), QStringList{"0,1,2,3,4"});
    EXPECT_EQ(query(file(), "SELECT value FROM vdb_meta WHERE key = 'cols'"), QStringList{"3"});
}

TEST_F(VdbTest, TheRowReaderSeesWhatOpenVDBSeesInEitherEncoding)
{
    // Files typed in an SQLite tool: texts in the file's own encoding, numbers kept as numbers
    // in a column without a type, gaps in the row numbers.
    for (const char* encoding : {"UTF-8", "UTF-16le"}) {
        SCOPED_TRACE(encoding);
        const QString path = file(QString::fromLatin1(encoding) + ".vdb");
        const QByteArray sql =
            "PRAGMA encoding = '" + QByteArray(encoding) + "';"
            "CREATE TABLE vdb_meta(key TEXT PRIMARY KEY, value TEXT);"
            "INSERT INTO vdb_meta VALUES ('format', 'vendaro-vdb'), ('version', '1'), ('cols', '4');"
            "CREATE TABLE records(row INTEGER PRIMARY KEY, c0 TEXT, c1 TEXT, c2 TEXT, c3);"
            "INSERT INTO records VALUES (0, 'Цена с НП', '😀 ёЁ', NULL, 42),"
            " (5, '', 'V', 'a''b', 2.5), (9, 'last', NULL, 'x', 'Гарантия');";
        ASSERT_TRUE(exec(path, sql.constData()));
        ASSERT_EQ(query(path, "PRAGMA encoding"), QStringList{QString::fromLatin1(encoding)});
        VdbEngine e;
        ASSERT_EQ(e.OpenVDB(path), VdbStatus::Ok);
        VdbReader reader;
        ASSERT_EQ(reader.open(path, 4), VdbStatus::Ok);
        // The count is available before the first next().
        EXPECT_EQ(reader.rowCount(), e.maxRow());
        Table read;
        // The reader starts in front of the first row, so next() has to succeed before a cell is
        // read.
        while (reader.next()) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << reader.cell(c).toString();
            read << cells;
        }
        EXPECT_EQ(read, contents(e));
        // Agreement with the engine isn't enough if both were wrong, so one number is checked
        // against a literal. value() gives an empty default when the row is missing, which fails
        // the check without a crash.
        EXPECT_EQ(read.value(1).value(3), QStringLiteral("2.5"));
    }
}

TEST_F(VdbTest, MissingFileReadsEmptyAndOnlyAChangeCreatesIt)
{
    VdbEngine e;
    // NotFound still leaves a usable empty table. Closing it unchanged succeeds and makes no file;
    // the second round, with one row added, does make it.
    EXPECT_EQ(e.OpenVDB(file()), VdbStatus::NotFound);
    EXPECT_EQ(e.maxRow(), 0);
    EXPECT_EQ(e.maxCol(), 0);
    EXPECT_EQ(e.CloseVDB(), VdbStatus::Ok);
    EXPECT_FALSE(QFileInfo::exists(file()));

    EXPECT_EQ(e.OpenVDB(file()), VdbStatus::NotFound);
    fill(e, {{"x"}});
    EXPECT_EQ(e.CloseVDB(), VdbStatus::Ok);
    EXPECT_EQ(readTable(file()), Table{{"x"}});
}

// A zero-length file (left by a full disk or a tool) is a missing one to every reader and
// writer: it reads as an empty table, and the first write makes a record file in its place.
TEST_F(VdbTest, ZeroLengthFileIsAMissingOneToEveryReadAndWrite)
{
    struct Case {
        const char* name;
        // What its open gives on a missing or zero-length file.
        VdbStatus opened;
        // Does one whole operation on the given path and returns the status of its open, so that
        // the same steps can run on a missing and on a zero-length file.
        std::function<VdbStatus(const QString&)> readOrWrite;
    };
    const std::vector<Case> cases = {
        {"OpenVDB then CloseVDB", VdbStatus::NotFound, [](const QString& p) {
             VdbEngine e;
             const VdbStatus opened = e.OpenVDB(p);
             EXPECT_EQ(e.maxRow(), 0);
             fill(e, {{"y"}});
             EXPECT_EQ(e.CloseVDB(), VdbStatus::Ok);
             return opened;
         }},
        {"OpenVDBColumns", VdbStatus::NotFound, [](const QString& p) {
             VdbEngine e;
             // Nothing is changed in this case, so neither path gets a record file and both read
             // back as empty tables.
             const VdbStatus opened = e.OpenVDBColumns(p, 2);
             EXPECT_EQ(e.maxRow(), 0);
             EXPECT_EQ(e.CloseVDB(), VdbStatus::Ok);
             return opened;
         }},
        {"VdbReader", VdbStatus::NotFound, [](const QString& p) {
             VdbReader r;
             const VdbStatus opened = r.open(p, 4);
             EXPECT_EQ(r.rowCount(), 0);
             EXPECT_FALSE(r.next());
             return opened;
         }},
        {"AppendVdbRows", VdbStatus::NotFound, [](const QString& p) { return AppendVdbRows(p, {{"y"}}); }},
        // The writer makes the file at its open.
        {"VdbWriter", VdbStatus::Ok, [](const QString& p) {
             VdbWriter w;
             const VdbStatus opened = w.open(p);
             EXPECT_EQ(w.rowCount(), 0);
             // The view borrows the bytes of y, so y must live until setCells has returned.
             const QByteArray y("y");
             const QUtf8StringView cell(y);
             EXPECT_EQ(w.setCells(0, 0, &cell, 1), VdbStatus::Ok);
             EXPECT_EQ(w.commit(), VdbStatus::Ok);
             return opened;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zero = file(QStringLiteral("zero.vdb"));
        const QString missing = file(QStringLiteral("missing.vdb"));
        // The cases share both names, so whatever the previous one wrote has to be removed.
        QFile::remove(zero);
        QFile::remove(missing);
        writeBytes(zero, {});
        const VdbStatus fromMissing = c.readOrWrite(missing);
        const VdbStatus fromZero = c.readOrWrite(zero);
        EXPECT_EQ(fromMissing, c.opened);
        EXPECT_EQ(fromZero, c.opened);
        // What a write made of the empty file, a missing one would have been made into too.
        EXPECT_EQ(readTable(zero), readTable(missing));
    }
    // Inside the loop the two files are only compared with each other, and two empty tables would
    // pass. The last case, the writer, must have left this row.
    EXPECT_EQ(readTable(file(QStringLiteral("zero.vdb"))), Table{{"y"}});
}

TEST_F(VdbTest, MissingFolderIsNotCreatedAndTheChangesStay)
{
    // Two levels are missing, so the later check on "no" shows that not even the upper folder was
    // made.
    const QString folder = dir.filePath(QStringLiteral("no/such"));
    VdbEngine e;
    EXPECT_EQ(e.OpenVDB(folder + "/t.vdb"), VdbStatus::NotFound);
    fill(e, {{"kept"}});
    EXPECT_EQ(e.CloseVDB(), VdbStatus::IoError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
    EXPECT_EQ(e.cell(0, 0), QLatin1String("kept"));

    ASSERT_TRUE(QDir().mkpath(folder));
    // Once the folder exists, closing the same engine again is enough; the row is still waiting in
    // memory.
    EXPECT_EQ(e.CloseVDB(), VdbStatus::Ok);
    EXPECT_EQ(readTable(folder + "/t.vdb"), Table{{"kept"}});
}

TEST_F(VdbTest, ForeignFilesReadEmptyAndAreNeverOverwritten)
{
    Table big;
    // Enough rows to fill many pages, so that half of the file still begins with a valid SQLite
    // header but lacks the pages it refers to.
    for (int r = 0; r < 2000; ++r)
        big << QStringList{QString::number(r), QString(40, 'w')};
    ASSERT_EQ(writeTable(file(QStringLiteral("big.vdb")), big), VdbStatus::Ok);
    const QByteArray whole = bytes(file(QStringLiteral("big.vdb")));

    // The fixed seed gives the same noise in every run.
    std::mt19937 gen(7);
    QByteArray noise(8192, '\0');
    for (char& b : noise)
        b = char(gen());

    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"random bytes", [&](const QString& p) { writeBytes(p, noise); }},
        {"a text file", [&](const QString& p) { writeBytes(p, "name;price\nbolt;5\n"); }},
        {"truncated record file", [&](const QString& p) { writeBytes(p, whole.left(whole.size() / 2)); }},
        {"database of another program",
         [&](const QString& p) { ASSERT_TRUE(exec(p, "CREATE TABLE t(x); INSERT INTO t VALUES (1);")); }},
        {"other format mark",
         [&](const QString& p) {
             ASSERT_TRUE(exec(p, "CREATE TABLE vdb_meta(key TEXT PRIMARY KEY, value TEXT);"
                                 "INSERT INTO vdb_meta VALUES ('format', 'other'), ('version', '1');"));
         }},
        {"newer version",
         [&](const QString& p) {
             // The format name is right here and only the version is higher, so the refusal must
             // come from the version check.
             ASSERT_TRUE(exec(p, "CREATE TABLE vdb_meta(key TEXT PRIMARY KEY, value TEXT);"
                                 "INSERT INTO vdb_meta VALUES ('format', 'vendaro-vdb'), ('version', '2');"));
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("foreign%1.vdb").arg(n++));
        c.make(path);
        // Taken after the file is made and before the engine touches it, so the comparison at the
        // end covers both the open and the close.
        const QByteArray before = bytes(path);
        VdbEngine e;
        EXPECT_EQ(e.OpenVDB(path), VdbStatus::NotRecordFile);
        EXPECT_EQ(e.maxRow(), 0);
        EXPECT_EQ(e.cell(0, 0), QString());
        // The empty table accepts edits even though the open was refused; it is the close that
        // keeps them out of the file.
        fill(e, {{"mine"}});
        EXPECT_EQ(e.CloseVDB(), VdbStatus::NotRecordFile);
        EXPECT_EQ(bytes(path), before);
    }

    // A record file replaced by a foreign one between open and close is not overwritten.
    VdbEngine e;
    // Here the open succeeds, so the refusal can't rest on what was found then: CloseVDB has to
    // look at the file again before it writes.
    ASSERT_EQ(e.OpenVDB(file(QStringLiteral("big.vdb"))), VdbStatus::Ok);
    ASSERT_EQ(e.setCell(0, 0, QStringLiteral("mine")), VdbStatus::Ok);
    QFile::remove(file(QStringLiteral("big.vdb")));
    ASSERT_TRUE(exec(file(QStringLiteral("big.vdb")), "CREATE TABLE t(x);"));
    const QByteArray foreign = bytes(file(QStringLiteral("big.vdb")));
    EXPECT_EQ(e.CloseVDB(), VdbStatus::NotRecordFile);
    EXPECT_EQ(bytes(file(QStringLiteral("big.vdb"))), foreign);
}

TEST_F(VdbTest, CloseWritesOnlyWhenSomethingChanged)
{
    ASSERT_EQ(writeTable(file(), {{"a", "b"}}), VdbStatus::Ok);
    const QByteArray name = QFile::encodeName(file());
    // A time far in the past makes any write visible, however coarse the clock of the file system
    // is.
    const utimbuf past{1000000000, 1000000000};
    ASSERT_EQ(::utime(name.constData(), &past), 0);
    const auto mtime = [&] { return QFileInfo(file()).lastModified().toSecsSinceEpoch(); };

    VdbEngine e;
    ASSERT_EQ(e.OpenVDB(file()), VdbStatus::Ok);
    // Writing the text that a cell already holds doesn't count as a change.
    EXPECT_EQ(e.setCell(0, 0, QStringLiteral("a")), VdbStatus::Ok);
    EXPECT_EQ(e.setRow(0, {"a", "b"}), VdbStatus::Ok);
    EXPECT_EQ(e.CloseVDB(), VdbStatus::Ok);
    EXPECT_EQ(mtime(), 1000000000);

    ASSERT_EQ(e.OpenVDB(file()), VdbStatus::Ok);
    EXPECT_EQ(e.setCell(1, 0, QStringLiteral("c")), VdbStatus::Ok);
    EXPECT_EQ(e.CloseVDB(), VdbStatus::Ok);
    EXPECT_NE(mtime(), 1000000000);
}

TEST_F(VdbTest, LockedFileWaitsThenFailsWithoutLosingAnything)
{
    using vendaro::test::readLine;
    using vendaro::test::startChild;
    ASSERT_EQ(writeTable(file(), {{"old"}}), VdbStatus::Ok);

    // A short lock is waited out.
    {
        VdbEngine e;
        // Opened before the lock is taken, because the open would have to wait for it as well.
        ASSERT_EQ(e.OpenVDB(file()), VdbStatus::Ok);
        e.setCell(0, 0, QStringLiteral("first"));
        auto locker = startChild(QStringLiteral("vdb-lock"), {file(), QStringLiteral("700")});
        // Without waiting for this line the close could run before the child has the lock, and
        // nothing would be tested.
        ASSERT_EQ(readLine(*locker), "locked");
        EXPECT_EQ(e.CloseVDB(), VdbStatus::Ok);
        locker->waitForFinished();
        EXPECT_EQ(readTable(file()), Table{{"first"}});
    }
    // A long one gives up, and the change waits in memory for the next close.
    auto locker = startChild(QStringLiteral("vdb-lock"), {file(), QStringLiteral("60000")});
    // The 60 seconds are meant to outlast the engine's patience, not to pass: the child is killed
    // once the check is done.
    ASSERT_EQ(readLine(*locker), "locked");
    VdbEngine reader;
    // IoError, not NotFound: the file is there but its rows are unknown. The table is empty all
    // the same, and the row added next is a change to a table that was not read.
    EXPECT_EQ(reader.OpenVDB(file()), VdbStatus::IoError);
    EXPECT_EQ(reader.maxRow(), 0);
    fill(reader, {{"from an unread table"}});

    locker->kill();
    // The system drops the locks of a dead process, so the next open must wait until the child is
    // really gone.
    locker->waitForFinished();
    VdbEngine e;
    // This engine reads the rows while the file is free, and then the lock is taken again so that
    // only its close fails.
    ASSERT_EQ(e.OpenVDB(file()), VdbStatus::Ok);
    e.setCell(0, 0, QStringLiteral("second"));
    locker = startChild(QStringLiteral("vdb-lock"), {file(), QStringLiteral("60000")});
    ASSERT_EQ(readLine(*locker), "locked");
    EXPECT_EQ(e.CloseVDB(), VdbStatus::IoError);
    EXPECT_EQ(e.cell(0, 0), QLatin1String("second"));
    locker->kill();
    locker->waitForFinished();

    // The lock is gone by now, yet this close still fails: it would replace the file's rows with a
    // table that was not based on them. It runs before the other engine's close, so the next line
    // can show that "first" is untouched.
    EXPECT_EQ(reader.CloseVDB(), VdbStatus::IoError); // it never saw the file's rows
    EXPECT_EQ(readTable(file()), Table{{"first"}});
    EXPECT_EQ(e.CloseVDB(), VdbStatus::Ok);
    EXPECT_EQ(readTable(file()), Table{{"second"}});
}

TEST_F(VdbTest, ReadOnlyFileOrFolderFailsTheCloseAndKeepsTheChange)
{
    // Under root the child drops to nobody, so that the modes bind it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    for (const char* what : {"file", "folder"}) {
        SCOPED_TRACE(what);
        const auto r = vendaro::test::runChild(QStringLiteral("vdb-readonly"),
                                               {dir.filePath(what), what}, true);
        // A code from 10 to 14 names the step of the child role that failed.
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    }
}

TEST(VdbFaults, KilledCloseLeavesTheWholeOldOrNewTable)
{
    using vendaro::test::readLine;
    using vendaro::test::startChild;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.vdb"));
    // The table is large so that its close lasts long enough for a kill to land inside it.
    constexpr int kRows = 20000, kCols = 10;
    // Every cell names its version, row and column, so a cell that is out of place or left from
    // the other version makes the tables differ.
    const auto version = [&](QChar v) {
        Table t;
        for (int r = 0; r < kRows; ++r) {
            QStringList cells;
            for (int c = 0; c < kCols; ++c)
                cells << QStringLiteral("%1%2-%3 Системный блок").arg(v).arg(r).arg(c);
            t << cells;
        }
        return t;
    };
    const Table a = version('A'), b = version('B');
    ASSERT_EQ(writeTable(path, a), VdbStatus::Ok);
    // Which version the file holds, compared cell by cell; '?' for a mix or a wrong shape.
    const auto held = [&]() -> QChar {
        const Table t = readTable(path);
        return t == a ? 'A' : t == b ? 'B' : '?';
    };

    // One undisturbed flip measures the close and leaves the file at version B, from which the
    // loop below starts.
    const auto calibration = vendaro::test::runChild(QStringLiteral("vdb-flip"), {path});
    ASSERT_EQ(calibration.exitCode, 0);
    ASSERT_EQ(held(), 'B');
    // From "closing", "closed 120" this takes the second line and then its second word, giving
    // 120.
    const int closeMs = calibration.out.split('\n').value(1).split(' ').value(1).toInt();

    std::random_device seed;
    std::mt19937 gen(seed());
    // The delay is in microseconds and reaches 1.2 times the measured close: 120 ms gives 0 to
    // 144000. About a sixth of the range thus lies past the usual end, and max keeps a range when
    // the close measured 0 ms.
    std::uniform_int_distribution<int> moment(0, std::max(1, closeMs) * 1200);
    int before = 0, after = 0;
    QChar was = 'B';
    for (int i = 0; i < 30; ++i) {
        auto child = startChild(QStringLiteral("vdb-flip"), {path});
        ASSERT_EQ(readLine(*child), "closing");
        std::this_thread::sleep_for(std::chrono::microseconds(moment(gen)));
        child->kill();
        child->waitForFinished();
        // Opening the table lets SQLite undo a half-done write from its journal, so what is
        // compared is the state after recovery.
        const QChar now = held();
        ASSERT_NE(now, '?') << "a mixed or broken table after kill " << i;
        (now == was ? before : after)++;
        // The next child flips whatever version it finds, so the expected old one has to follow
        // the file.
        was = now;
        // The reader rolled a hot journal back: a read-only outside tool can read the file too.
        EXPECT_EQ(query(path, "SELECT count(*) FROM records"), QStringList{QString::number(kRows)});
    }
    std::printf("close of %d rows takes %d ms; killed before the commit %d times, after %d\n",
                kRows, closeMs, before, after);
    // Had all the kills come after the commit, the loop would have proved nothing about an
    // interrupted write. The other count is only printed, since kills past the commit depend on
    // chance.
    EXPECT_GT(before, 0) << "no kill landed inside a close";
}
