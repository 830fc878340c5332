// Rows appended to a record file without rewriting it.
#include "platform/vdb.h"
#include "testenv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vendaro;
using namespace vendaro::test;

// Appends rows to a record file with AppendVdbRows and reads them back through VdbEngine, whose
// cell takes the column first and the row second. The first test keeps to one path, so each step
// builds on the rows the step before it left there. The second checks that a file of another kind
// is refused with its bytes unchanged.
TEST(VdbAppend, RowsGoAtTheEndAndWidenTheTable)
{
    TempAppFolder folder(false);
    const QString path = folder.file(QStringLiteral("a.vdb"));
    EXPECT_EQ(AppendVdbRows(path, {{"x"}}), VdbStatus::NotFound);
    EXPECT_FALSE(QFile::exists(path));
    {
        VdbEngine e;
        e.OpenVDB(path);
        e.AddRow(-1);
        e.setRow(0, {"заголовок", "b"});
        ASSERT_EQ(e.CloseVDB(), VdbStatus::Ok);
    }
    int32_t first = -1;
    // One row is already there, so the batch lands at rows 1 and 2 and first becomes 1. The longer
    // row has six cells, which widens the table from two columns to six.
    ASSERT_EQ(AppendVdbRows(path, {{"$", "ключ"}, {"#", "", "", "", "", "<End Data>"}}, &first),
              VdbStatus::Ok);
    EXPECT_EQ(first, 1);
    VdbEngine e;
    ASSERT_EQ(e.OpenVDB(path), VdbStatus::Ok);
    ASSERT_EQ(e.maxRow(), 3);
    EXPECT_EQ(e.maxCol(), 6);
    EXPECT_EQ(e.cell(0, 0), QStringLiteral("заголовок"));
    EXPECT_EQ(e.cell(1, 1), QStringLiteral("ключ"));
    EXPECT_EQ(e.cell(5, 2), QStringLiteral("<End Data>"));
    // Row 0 was written with two cells, so the columns added later read as empty in it.
    EXPECT_EQ(e.cell(5, 0), QString());
    // The engine still writes the widened file whole.
    e.setCell(0, 0, QStringLiteral("новый"));
    ASSERT_EQ(e.CloseVDB(), VdbStatus::Ok);
    ASSERT_EQ(AppendVdbRows(path, {{"последняя"}}, &first), VdbStatus::Ok);
    EXPECT_EQ(first, 3);
    VdbEngine again;
    again.OpenVDB(path);
    EXPECT_EQ(again.cell(0, 0), QStringLiteral("новый"));
    EXPECT_EQ(again.cell(0, 3), QStringLiteral("последняя"));

    // Past the column limit nothing is written.
    EXPECT_EQ(AppendVdbRows(path, {QStringList(kVdbMaxColumns + 1)}), VdbStatus::OutOfRange);
}

TEST(VdbAppend, AForeignFileIsLeftAlone)
{
    TempAppFolder folder(false);
    const QString path = folder.file(QStringLiteral("b.vdb"));
    ASSERT_TRUE(WriteFile(path, "not a database"));
    EXPECT_EQ(AppendVdbRows(path, {{"x"}}), VdbStatus::NotRecordFile);
    EXPECT_EQ(ReadFile(path), QByteArray("not a database"));
}
