// The import scripts against the real office: each sample workbook becomes the price list
// row by row; hostile prices are read or skipped and counted; a workbook of another layout,
// or one the script cannot use, is refused and the price list stays as it was.
#include "catalogue/import.h"
#include "platform/dialogs.h"
#include "platform/office/excel.h"
#include "platform/vdb.h"
#include "shell/paths.h"
#include "test_import_fixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vendaro;
using office::Table;

namespace {

using Rows = std::vector<QStringList>;

// Runs the import scripts on sample and generated workbooks through RunImport and checks the price
// list left in the application folder. Successful runs are compared cell by cell through price(),
// refused ones byte for byte through priceBytes(), so that even a rewrite with equal contents in
// another form would show. Each test has its own TempAppFolder, so a list changed by one test does
// not reach the next. Where a run must stay silent, the calls recorded by the dialog responder are
// expected to be empty.
class ImportScripts : public ::testing::Test {
protected:
    test::TempAppFolder app;
    ScopedDialogResponder dialogs;

    QString scriptPath(const QString& name) const
    {
        return app.file(paths::kImportScripts + name + ".kvs");
    }
    // Opens the file afresh on each call, so it returns what is on disk. The tests use cell 0 of a
    // row as the name, cell 1 as its kind, with "V" for goods, and cell 2 as the price.
    Rows price() const
    {
        VdbEngine vdb;
        vdb.OpenVDB(app.file(paths::kPriceFile));
        Rows rows;
        for (int r = 0; r < vdb.maxRow(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << vdb.cell(c, r);
            rows.push_back(cells);
        }
        return rows;
    }
    // A file that cannot be opened gives an empty array, and two of those would compare equal.
    // Callers therefore first assert that the bytes taken before the import are not empty.
    QByteArray priceBytes() const
    {
        QFile f(app.file(paths::kPriceFile));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // One workbook of the given sheets (name, cells from A1).
    QString workbook(const QString& name, const std::vector<std::pair<QString, Table>>& sheets)
    {
        const QString path = app.file(name);
        office::ExcelApp xl;
        auto book = xl.Workbooks().Add();
        for (size_t i = 0; i < sheets.size(); ++i) {
            // A new workbook already has a sheet, so the first entry renames that one and only the
            // others are added.
            auto sheet = i == 0 ? book.Worksheets(1) : book.AddSheet(sheets[i].first);
            if (i == 0)
                sheet.SetName(sheets[i].first);
            if (!sheets[i].second.isEmpty()) {
                // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used
                // in a function that returns a path.
                EXPECT_EQ(sheet.Range("A1").SetValues(sheets[i].second), office::Status::Ok);
            }
        }
        EXPECT_EQ(book.SaveAs(path), office::Status::Ok);
        book.Close(false);
        return path;
    }
};

// The goods rows built in the tests follow this column order; the price, for one, has to be the
// fifth cell.
const QVector<QVariant> kDefaultHeading = {"Артикул", "Категория", "Производитель", "Наименование",
                                           "Цена, руб.", "Наличие", "Гарантия"};

// All three samples describe the same goods: every script makes the same list of them.
TEST_F(ImportScripts, EachScriptTurnsItsSampleIntoThePriceList)
{
    const Rows expected = test::SampleExpectation();
    ASSERT_EQ(expected.size(), 29u); // heading, 4 categories, 8 brands, 16 goods
    for (const char* layout : {"Default", "NIX", "OLDI"}) {
        SCOPED_TRACE(layout);
        // Without the old list removed, a script that wrote nothing could pass on the list left by
        // the layout before it.
        QFile::remove(app.file(paths::kPriceFile));
        const QString sample = app.file(paths::kImportScripts + "sample_" + layout + ".xls");
        const ImportResult r = RunImport(sample, scriptPath(QStringLiteral("import_") + layout));
        ASSERT_EQ(r.stop, ImportStop::None) << r.outcome.report().toStdString();
        EXPECT_TRUE(dialogs.calls().empty());
        const Rows got = price();
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // An expected row may be given without its empty tail, while price() returns four
            // cells for each row, so the shorter one is filled up before comparing.
            QStringList want = expected[i];
            while (want.size() < 4)
                want << QString();
            EXPECT_EQ(got[i], want) << "row " << i;
        }
    }
}

TEST_F(ImportScripts, PricesOfEveryShapeAreReadOrSkippedAndCounted)
{
    // With both marks in a price the last one is the decimal mark: "1,299.00" is 1299 and
    // "1.299,90" is 1299.9. A mark that repeats separates thousands, so "1.234.567" is 1234567.
    // Zero, negative, ranged and empty prices drop the row.
    struct Case {
        QVariant cell;
        const char* expected; // nullptr: the row is skipped
    } cases[] = {
        {4100, "4100"},
        {1234.5, "1234.5"},
        {"4 100,00", "4100"},
        {QStringLiteral("12\u00A0345,50 р."), "12345.5"},
        {"1,299.00", "1299"},
        {"1.299,90", "1299.9"},
        {"$99", "99"},
        {"2 500 руб.", "2500"},
        {"3500₽", "3500"},
        {"1.234.567", "1234567"},
        {"0,5", "0.5"},
        {"по запросу", nullptr},
        {"1,234", nullptr}, // thousands or a fraction: not guessed
        {"0", nullptr},
        {"-15", nullptr},
        {"12-50", nullptr},
        {QVariant(), nullptr},
    };
    Table t;
    // A title, an empty row and the heading come first, so the case with index 0 is in row 4 of
    // the sheet; the row numbers expected below rest on this.
    t << QVector<QVariant>{"Прайс"} << QVector<QVariant>{} << kDefaultHeading;
    int n = 0;
    for (const Case& c : cases) {
        // A category named like a property of every script object must not upset the script.
        t << QVector<QVariant>{QString("A-%1").arg(n), n < 3 ? "constructor" : "__proto__", "Бренд",
                               QString("Товар %1").arg(n), c.cell, "есть", "12 мес."};
        ++n;
    }
    const QString path = workbook("prices.xls", {{"Лист1", t}});
    const ImportResult r = RunImport(path, scriptPath("import_Default"));
    ASSERT_EQ(r.stop, ImportStop::None) << r.outcome.report().toStdString();

    std::map<QString, QString> imported; // name -> price
    // Categories and brands are rows of the same list, so only those marked "V" are taken as
    // goods.
    for (const QStringList& row : price())
        if (row[1] == "V")
            imported[row[0]] = row[2];
    QStringList skippedRows;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].cell.toString().toStdString());
        const QString name = QString("Товар %1").arg(i);
        if (cases[i].expected) {
            // A good that was not imported gives an empty string here and fails the comparison,
            // and its name shows in the trace.
            EXPECT_EQ(imported[name], QString::fromUtf8(cases[i].expected));
        } else {
            EXPECT_EQ(imported.count(name), 0u);
            // Indexes 11 to 16 are the skipped cases, so rows 15 to 20 are expected, in sheet
            // order and as the sheet numbers them.
            skippedRows << QString::number(i + 4);
        }
    }
    const Rows rows = price();
    EXPECT_EQ(rows[1], (QStringList{"constructor", "m", "", ""}));
    // The rows left out are data of the run, not a fault: no box from the script, a note from
    // the import with their count and numbers.
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(r.skipped, skippedRows.size());
    EXPECT_EQ(r.skippedRows, skippedRows.join(", "));
    const QString told = ImportMessage(r);
    EXPECT_TRUE(told.contains(QStringLiteral("пропущено строк: %1 (%2)")
                                  .arg(skippedRows.size())
                                  .arg(skippedRows.join(", "))))
        << told.toStdString();
}

// A script run on another supplier's workbook (each sample under each foreign script) refuses
// it, naming the layout it expects, and the price list stays as it was.
TEST_F(ImportScripts, WorkbookOfAnotherLayoutIsRefused)
{
    const QByteArray before = priceBytes();
    ASSERT_FALSE(before.isEmpty());
    const char* layouts[] = {"Default", "NIX", "OLDI"};
    for (const char* script : layouts) {
        for (const char* sample : layouts) {
            // This compares pointers, which is enough because both come from the same array. Six
            // of the nine pairs remain.
            if (script == sample)
                continue;
            SCOPED_TRACE(std::string(script) + " on " + sample);
            const QString workbook = app.file(paths::kImportScripts + "sample_" + sample + ".xls");
            const ImportResult r = RunImport(workbook, scriptPath(QStringLiteral("import_") + script));
            ASSERT_EQ(r.stop, ImportStop::Refused) << ImportMessage(r).toStdString();
            EXPECT_TRUE(r.refusal.contains(QStringLiteral("не в формате «%1»").arg(script)))
                << r.refusal.toStdString();
            EXPECT_TRUE(r.refusal.contains(QStringLiteral("Ожидаются колонки:"))) << r.refusal.toStdString();
            // The bytes were taken once, before the first pair, so a change made by any of the
            // runs is caught.
            EXPECT_EQ(priceBytes(), before);
            EXPECT_TRUE(dialogs.calls().empty());
        }
    }
}

TEST_F(ImportScripts, UnusableWorkbookIsReportedAndThePriceListKept)
{
    const QByteArray before = priceBytes();
    ASSERT_FALSE(before.isEmpty());
    auto file = [&](const QString& name, const QByteArray& bytes) {
        EXPECT_TRUE(test::WriteFile(app.file(name), bytes));
        return app.file(name);
    };
    QByteArray noise(4096, '\0');
    // The bytes follow a fixed formula, so the file is the same in every run: it begins 0, 138, 25
    // and stays within 0 to 250.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) % 251);
    // Other columns of the default heading are missing here too, but the test asks only that the
    // message name «Гарантия».
    Table noGuarantee;
    noGuarantee << QVector<QVariant>{"Наименование", "Категория", "Цена", "Наличие"}
                << QVector<QVariant>{"Товар", "Разное", 100, "есть"};
    // The heading is row 1 and the only good is row 2, with words in place of a price. Hence the
    // expected "1 (2)": one row skipped, number 2.
    Table allBad;
    allBad << kDefaultHeading << QVector<QVariant>{"", "Разное", "", "Товар", "звоните", "есть", ""};
    Table nixNoHeading;
    nixNoHeading << QVector<QVariant>{"Процессоры"} << QVector<QVariant>{"", "Intel"};
    struct Case {
        const char* what;
        const char* script;
        // Filled in while the table is initialised, so all the workbooks are on disk before the
        // first import runs.
        QString workbook;
        const char* says; // nullptr: any clear error will do
    } cases[] = {
        {"not a spreadsheet", "import_Default", file("noise.xls", noise), nullptr},
        {"a text file", "import_NIX", file("letter.xls", "Здравствуйте! Прайс пришлём завтра.\n"), nullptr},
        {"empty workbook", "import_Default", workbook("empty.xls", {{"Лист1", {}}}),
         "не в формате «Default»: не найдена строка заголовков"},
        {"missing column", "import_Default", workbook("cols.xls", {{"Лист1", noGuarantee}}), "нет колонки «Гарантия»"},
        {"no good row", "import_Default", workbook("bad.xls", {{"Лист1", allBad}}),
         "ни одного товара; пропущено строк: 1 (2)"},
        {"no heading for NIX", "import_NIX", workbook("nix.xls", {{"Прайс", nixNoHeading}}),
         "не в формате «NIX»: не найдена строка заголовков"},
        {"only terms for OLDI", "import_OLDI",
         workbook("oldi.xls", {{"Условия", Table{QVector<QVariant>{"Цены в рублях"}}}}),
         "не в формате «OLDI»: ни на одном листе"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult r = RunImport(c.workbook, scriptPath(c.script));
        ASSERT_EQ(r.stop, ImportStop::Refused) << ImportMessage(r).toStdString();
        EXPECT_FALSE(r.refusal.isEmpty());
        if (c.says) {
            EXPECT_TRUE(r.refusal.contains(QString::fromUtf8(c.says))) << r.refusal.toStdString();
        }
        const QString told = ImportMessage(r);
        EXPECT_TRUE(told.contains(QStringLiteral("Прайс оставлен без изменений")));
        EXPECT_FALSE(told.contains(QStringLiteral("Файл:"))) << told.toStdString();
        // The message promises that the price list was kept; the bytes show that this is so after
        // each case.
        EXPECT_EQ(priceBytes(), before);
    }
}

} // namespace
