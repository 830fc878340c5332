// Cells written into a record file in place, in one transaction.
#include "helpers/child.h"
#include "platform/vdb.h"
#include "testenv.h"
#include "vdb_files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace vendaro;
using namespace vendaro::test;
using Table = QVector<QStringList>;

namespace {

// Turns the texts into UTF-8 and passes them to setCells as one run: texts[i] goes to column
// firstCol + i of the row. The status comes back unchanged, so callers can check refusals as well
// as successes.
VdbStatus Set(VdbWriter& w, int32_t row, int32_t firstCol, const QStringList& texts)
{
    // The views in cells only borrow the bytes held here, so this vector has to live until
    // setCells returns.
    std::vector<QByteArray> bytes;
    std::vector<QUtf8StringView> cells;
    for (const QString& t : texts)
        bytes.push_back(t.toUtf8());
    for (const QByteArray& b : bytes)
        cells.emplace_back(b);
    return w.setCells(row, firstCol, cells.data(), int32_t(cells.size()));
}

// Builds 20000 rows of 10 cells, about seven megabytes in UTF-8. Each cell starts with the version
// letter, so tables of two versions differ in every cell; version A gives "A3-7 Системный блок" at
// row 3, column 7.
Table BigTable(QChar version)
{
    Table t;
    for (int r = 0; r < 20000; ++r) {
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << QStringLiteral("%1%2-%3 Системный блок").arg(version).arg(r).arg(c);
        t << cells;
    }
    return t;
}

// Rewrites every cell of the big table and dies inside the transaction, as a crash would:
// no commit, no rollback, the journal left behind.
int crashChild(const QStringList& args)
{
    // Each failure has its own exit code (2 for the open, 3 for a rewrite, 4 for the append), so
    // the parent can tell from the code how far the child got.
    VdbWriter w;
    if (w.open(args.value(0)) != VdbStatus::Ok)
        return 2;
    const Table b = BigTable('B');
    for (int32_t r = 0; r < b.size(); ++r)
        if (Set(w, r, 0, b[r]) != VdbStatus::Ok)
            return 3;
    // The table's rows run from 0 to 19999, so this write adds one row past the end. A complete
    // rollback has to take it away again.
    if (Set(w, 20000, 0, {"appended"}) != VdbStatus::Ok)
        return 4;
    // A plain return would destroy w, while _Exit ends the process without running destructors.
    // Code 0 tells the parent that all the writes were accepted before the process died.
    std::_Exit(0);
}
// The initialiser runs for its side effect, before any test starts. The name must match the one
// given to runChild in the crash test.
const bool kCrashRole = childRole("vdb-writer-crash", &crashChild);

} // namespace

TEST(VdbWriter, WritesOnlyItsCellsByRowNumberAndKeepsTheLayout)
{
    TempAppFolder folder(false);
    const QString path = folder.file(QStringLiteral("w.vdb"));
    ASSERT_TRUE(WriteVdbTable(path, {{"r0", "a", "b"}, {"r1"}, {"r2", "x"}, {"r3"}, {"r4", "", "z"}}));
    // Another program's column and a row deleted by hand: row keys 0, 1, 3, 4, 5 now hold
    // record rows 0 to 3 and nothing was renumbered.
    SqlExec(path, "ALTER TABLE records ADD COLUMN remark TEXT");
    // Each remark carries its row's key, so the check after the commit can show that every old row
    // kept both its key and its remark.
    SqlExec(path, "UPDATE records SET remark = 'keep ' || row");
    SqlExec(path, "DELETE FROM records WHERE row = 2");

    VdbWriter w;
    ASSERT_EQ(w.open(path), VdbStatus::Ok);
    EXPECT_EQ(w.rowCount(), 4);
    EXPECT_EQ(w.column(0), (QStringList{"r0", "r1", "r3", "r4"}));
    // QStringList(4) is four empty strings, one for each record row.
    EXPECT_EQ(w.column(7), QStringList(4)) << "a column the file lacks reads empty";
    // Row 2 is the row of key 3; two columns past the last widen the table.
    ASSERT_EQ(Set(w, 2, 2, {"ц2", "ц3", "ц4"}), VdbStatus::Ok);
    // Past the end: empty rows up to it, then the row.
    ASSERT_EQ(Set(w, 5, 0, {"новый"}), VdbStatus::Ok);
    ASSERT_EQ(w.commit(), VdbStatus::Ok);

    // Columns 2 to 4 were written in a table three columns wide, so every row now reads five
    // cells. Row 4 is the blank one that fills the gap before row 5.
    EXPECT_EQ(ReadVdbTable(path), (Table{{"r0", "a", "b", "", ""},
                                 {"r1", "", "", "", ""},
                                 {"r3", "", "ц2", "ц3", "ц4"},
                                 {"r4", "", "z", "", ""},
                                 {"", "", "", "", ""},
                                 {"новый", "", "", "", ""}}));
    // The columns stay in order, the new ones after the old; nothing of the other program's
    // is lost; rows read as texts, never NULL, in the data columns.
    EXPECT_EQ(SqlQuery(path, "SELECT group_concat(name, ',') FROM pragma_table_info('records')"),
              QStringList{"row,c0,c1,c2,remark,c3,c4"});
    // The count covers the data columns c0 to c4 and leaves out row and remark.
    EXPECT_EQ(SqlQuery(path, "SELECT value FROM vdb_meta WHERE key = 'cols'"), QStringList{"5"});
    // The two added rows are absent here because their remark is NULL: the writer fills no column
    // of the other program.
    EXPECT_EQ(SqlQuery(path, "SELECT row, remark FROM records WHERE remark IS NOT NULL ORDER BY row"),
              (QStringList{"0|keep 0", "1|keep 1", "3|keep 3", "4|keep 4"}));
    // A null QString equals an empty one, so the table comparison above could not tell NULL from
    // an empty text. This query can.
    EXPECT_EQ(SqlQuery(path, "SELECT count(*) FROM records WHERE c0 IS NULL OR c1 IS NULL OR c2 IS NULL "
                          "OR c3 IS NULL OR c4 IS NULL"),
              QStringList{"0"});
    // The gap at key 2 stays. The blank row and the new one take keys 5 and 6, following the
    // highest key in use.
    EXPECT_EQ(SqlQuery(path, "SELECT group_concat(row, ',') FROM records"), QStringList{"0,1,3,4,5,6"});
}

TEST(VdbWriter, NothingReachesTheFileWithoutTheCommit)
{
    TempAppFolder folder(false);
    const QString path = folder.file(QStringLiteral("w.vdb"));
    const Table before{{"a", "b"}, {"c", "d"}};
    ASSERT_TRUE(WriteVdbTable(path, before));
    const QByteArray bytes = ReadFile(path);
    {
        // The block destroys the writer without a commit before the file is read again.
        VdbWriter w;
        ASSERT_EQ(w.open(path), VdbStatus::Ok);
        ASSERT_EQ(Set(w, 0, 0, {"x", "y", "z"}), VdbStatus::Ok);
        // The table has two rows, so this also needs blank rows 2 and 3. With the write before it,
        // the dropped changes cover overwritten cells, a new column and added rows.
        ASSERT_EQ(Set(w, 4, 0, {"w"}), VdbStatus::Ok);
        // Columns count from 0, so kVdbMaxColumns is the first one that is out of range.
        EXPECT_EQ(Set(w, 0, kVdbMaxColumns, {"too far"}), VdbStatus::OutOfRange);
    }
    EXPECT_EQ(ReadVdbTable(path), before);
    // Comparing raw bytes also catches a change that would still read as the same table.
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST(VdbWriter, AMissingFileIsMadeAForeignOneLeftAlone)
{
    TempAppFolder folder(false);
    {
        // A missing file in an existing folder, and an empty one, become record files.
        for (const char* name : {"new.vdb", "empty.vdb"}) {
            const QString path = folder.file(QString::fromLatin1(name));
            // The QByteArray makes this a comparison of contents; two plain char pointers would be
            // compared by address.
            if (QByteArray(name) == "empty.vdb") {
                ASSERT_TRUE(WriteFile(path, QByteArray()));
            }
            VdbWriter w;
            ASSERT_EQ(w.open(path), VdbStatus::Ok) << name;
            EXPECT_EQ(w.rowCount(), 0);
            // Row 1 and column 6 in an empty table give two rows of seven columns, with row 0
            // blank.
            ASSERT_EQ(Set(w, 1, 6, {"30.12.2026"}), VdbStatus::Ok);
            ASSERT_EQ(w.commit(), VdbStatus::Ok);
            EXPECT_EQ(ReadVdbTable(path), (Table{QStringList(7), {"", "", "", "", "", "", "30.12.2026"}})) << name;
            VdbEngine e;
            EXPECT_EQ(e.OpenVDB(path), VdbStatus::Ok);
            EXPECT_EQ(e.maxCol(), 7);
        }
    }
    {
        const QString path = folder.file(QStringLiteral("no/such/folder/x.vdb"));
        VdbWriter w;
        EXPECT_EQ(w.open(path), VdbStatus::IoError);
        // After a failed open the writer can still be called, and each call answers with the
        // status that open gave.
        EXPECT_EQ(Set(w, 0, 0, {"x"}), VdbStatus::IoError);
        EXPECT_EQ(w.commit(), VdbStatus::IoError);
        EXPECT_FALSE(QDir(folder.file(QStringLiteral("no"))).exists());
    }
    {
        const QString path = folder.file(QStringLiteral("foreign.vdb"));
        ASSERT_TRUE(WriteFile(path, "not a database at all"));
        VdbWriter w;
        EXPECT_EQ(w.open(path), VdbStatus::NotRecordFile);
        EXPECT_EQ(w.commit(), VdbStatus::NotRecordFile);
        EXPECT_EQ(ReadFile(path), QByteArray("not a database at all"));
    }
    {
        // Another program's database without our marks is not ours to write.
        const QString path = folder.file(QStringLiteral("other.db"));
        SqlExec(path, "CREATE TABLE notes(x TEXT)");
        VdbWriter w;
        EXPECT_EQ(w.open(path), VdbStatus::NotRecordFile);
        // The count is still 1, the notes table alone, so the refused open added no table of its
        // own.
        EXPECT_EQ(SqlQuery(path, "SELECT count(*) FROM sqlite_master"), QStringList{"1"});
    }
}

TEST(VdbWriter, AWriterThatDiesInTheTransactionLeavesTheOldTable)
{
    TempAppFolder folder(false);
    const QString path = folder.file(QStringLiteral("big.vdb"));
    const Table a = BigTable('A');
    ASSERT_TRUE(WriteVdbTable(path, a));
    {
        // This entry is committed before any crash, so the rollback has to keep it; the meta
        // reader below looks for it.
        VdbWriter w;
        ASSERT_EQ(w.open(path), VdbStatus::Ok);
        ASSERT_EQ(w.setMeta(QStringLiteral("day"), QStringLiteral("old")), VdbStatus::Ok);
        ASSERT_EQ(w.commit(), VdbStatus::Ok);
    }

    // Whichever reader comes next rolls the journal back and reads the old file.
    const struct Reader {
        const char* name;
        // Runs as the first access to the file after a crash, so each kind of reader has to do the
        // recovery by itself.
        std::function<bool()> readsTheOld;
    } readers[] = {
        {"table", [&] { return ReadVdbTable(path) == a; }},
        {"rows",
         [&] {
             VdbReader r;
             return r.open(path, 10) == VdbStatus::Ok && r.rowCount() == 20000 && r.next() &&
                    r.cell(0).toString() == a[0][0];
         }},
        {"meta", [&] { return VdbMeta(path, QStringLiteral("day")) == QStringLiteral("old"); }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        // Every pass needs a new crash, because the reader of the pass before has already used up
        // the journal.
        const auto child = runChild(QStringLiteral("vdb-writer-crash"), {path});
        ASSERT_EQ(child.exitCode, 0) << child.err.constData();
        // Without a journal there would be nothing to roll back, and the reader's check would
        // prove nothing.
        ASSERT_TRUE(QFile::exists(path + "-journal")) << "the crash left its journal behind";
        EXPECT_TRUE(reader.readsTheOld());
        EXPECT_FALSE(QFile::exists(path + "-journal"));
        // The whole old table, nothing of the new one.
        EXPECT_TRUE(ReadVdbTable(path) == a);
        // 20000 and not 20001: the row the child appended is gone too.
        EXPECT_EQ(SqlQuery(path, "SELECT count(*) FROM records"), QStringList{"20000"});
    }
    // And the file takes the next writer's changes.
    VdbWriter w;
    ASSERT_EQ(w.open(path), VdbStatus::Ok);
    ASSERT_EQ(Set(w, 0, 0, {"after"}), VdbStatus::Ok);
    ASSERT_EQ(w.commit(), VdbStatus::Ok);
    // value() gives an empty default when the row or cell is absent, so an empty table fails the
    // comparison and does not stop the run on a bad index.
    EXPECT_EQ(ReadVdbTable(path).value(0).value(0), QStringLiteral("after"));
}

TEST(VdbWriter, AMetaEntryGoesInWithTheCommitAndNeverOverTheLayoutMarks)
{
    TempAppFolder folder(false);
    const QString path = folder.file(QStringLiteral("m.vdb"));
    const Table rows{{"a", "b"}};
    ASSERT_TRUE(WriteVdbTable(path, rows));
    EXPECT_EQ(VdbMeta(path, QStringLiteral("day")), QString());
    {
        VdbWriter w;
        ASSERT_EQ(w.open(path), VdbStatus::Ok);
        ASSERT_EQ(w.setMeta(QStringLiteral("day"), QStringLiteral("первый")), VdbStatus::Ok);
        // These keys describe the file's own layout, so setMeta refuses them even inside an open
        // transaction.
        for (const char* mark : {"format", "version", "cols"})
            EXPECT_EQ(w.setMeta(QString::fromLatin1(mark), QStringLiteral("x")), VdbStatus::OutOfRange) << mark;
    }
    EXPECT_EQ(VdbMeta(path, QStringLiteral("day")), QString()) << "no commit, no entry";
    VdbWriter w;
    ASSERT_EQ(w.open(path), VdbStatus::Ok);
    ASSERT_EQ(w.setMeta(QStringLiteral("day"), QStringLiteral("первый")), VdbStatus::Ok);
    ASSERT_EQ(w.commit(), VdbStatus::Ok);
    EXPECT_EQ(VdbMeta(path, QStringLiteral("day")), QStringLiteral("первый"));
    // The entry is stored apart from the records, so the table reads as before.
    EXPECT_EQ(ReadVdbTable(path), rows);

    EXPECT_EQ(VdbMeta(folder.file(QStringLiteral("missing.vdb")), QStringLiteral("day")), QString());
    const QString other = folder.file(QStringLiteral("other.db"));
    // The key is there to be found, but the file has no format marks, so VdbMeta must give an
    // empty text and not 'x'.
    SqlExec(other, "CREATE TABLE vdb_meta(key TEXT, value TEXT); INSERT INTO vdb_meta VALUES ('day', 'x')");
    EXPECT_EQ(VdbMeta(other, QStringLiteral("day")), QString()) << "not a record file";
}
