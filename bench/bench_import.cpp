// Supplier import timings: a 30,000-line supplier workbook through import_Default, office
// included, cold (the office starts inside the run) and warm; and the two halves of a run,
// the bulk read of the sheet and the write of the price list, each as a script of its own.
#include "catalogue/import.h"
#include "platform/macro_engine.h"
#include "platform/office/excel.h"
#include "platform/office/office_process.h"
#include "platform/vdb.h"
#include "shell/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

using namespace vendaro;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLines = 30000;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The flat list of the Default layout: a title block, the headings, then the goods of 20
// categories of 6 brands each, prices as numbers and as supplier texts.
bool WriteSupplierWorkbook(const QString& path)
{
    office::Table t;
    t << QVector<QVariant>{"ООО «Альфа-Компонент»"} << QVector<QVariant>{"Прайс-лист"}
      << QVector<QVariant>{}
      << QVector<QVariant>{"Артикул", "Категория", "Производитель", "Наименование", "Цена, руб.",
                           "Наличие", "Гарантия"};
    for (int i = 0; i < kLines; ++i) {
        const int category = i * 20 / kLines;
        const QVariant price = i % 3 ? QVariant(1000.0 + i) : QVariant(QString("%1 %2,50 р.").arg(1 + i / 1000).arg(i % 1000, 3, 10, QChar('0')));
        t << QVector<QVariant>{QString("A-%1").arg(i), QString("Категория %1").arg(category),
                               QString("Бренд %1").arg(i % 6), QString("Товар номер %1, исполнение %2").arg(i).arg(i % 7),
                               price, i % 4 ? "есть" : "нет", QString("%1 мес.").arg(12 * (1 + i % 3))};
    }
    office::ExcelApp xl;
    auto book = xl.Workbooks().Add();
    const bool ok = book.Worksheets(1).Range("A1").SetValues(t) == office::Status::Ok
                    && book.SaveAs(path) == office::Status::Ok;
    book.Close(false);
    return ok;
}

bool Put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir home;
    qputenv("VENDARO_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    const QString app = home.path() + "/";
    const QString source = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../";
    const QString script = app + paths::kImportScripts + "import_Default.kvs";
    if (!Put(script, Get(source + paths::kImportScripts + "import_Default.kvs"))) {
        std::fprintf(stderr, "import_Default.kvs not found beside %s\n", qPrintable(source));
        return 1;
    }
    QDir().mkpath(app + paths::kTemp);

    const QString workbook = app + "supplier.xls";
    auto t0 = Clock::now();
    if (!WriteSupplierWorkbook(workbook)) {
        std::fprintf(stderr, "the supplier workbook was not written\n");
        return 1;
    }
    auto t1 = Clock::now();
    std::printf("supplier workbook, %d lines, written in %.2f s (%lld KB)\n", kLines, Seconds(t0, t1),
                QFileInfo(workbook).size() / 1024);

    // Cold: the office is not running when the import starts.
    office::ShutdownOffice();
    for (const char* run : {"cold (office starts in the run)", "warm", "warm, again"}) {
        t0 = Clock::now();
        const ImportResult r = RunImport(workbook, script);
        t1 = Clock::now();
        VdbEngine vdb;
        vdb.OpenVDB(app + paths::kPriceFile);
        std::printf("import %-32s %6.2f s   %s, %d price rows\n", run, Seconds(t0, t1),
                    r.stop == ImportStop::None ? "done" : qPrintable(r.outcome.report()), vdb.maxRow());
        if (r.stop != ImportStop::None)
            return 1;
    }

    // The halves, warm: the read of the sheet in bulk, and the write of 30,000 price rows.
    const QString readOnly = app + "baza/macros/Kelvo/read.kvs";
    Put(readOnly, "var xl = CreateObject('Excel.Application');\n"
                  "var b = xl.Workbooks.Open(AppPath + 'baza/temp/Data.xls');\n"
                  "var v = b.Worksheets(1).UsedRange().Values();\n"
                  "Log(v.length);\nb.Close(false);\n");
    const QString writeOnly = app + "baza/macros/Kelvo/write.kvs";
    Put(writeOnly, "var db = CreateObject('Zelcor.VDBEngine');\ndb.OpenVDB('baza/temp/w.vdb');\n"
                   "for (var i = 0; i < 30000; i++) { db.AddRow(i - 1);\n"
                   "  db.setCell(0, i, 'Товар ' + i); db.setCell(1, i, 'V');\n"
                   "  db.setCell(2, i, String(1000 + i)); db.setCell(3, i, '12 мес.'); }\n"
                   "if (!db.CloseVDB()) throw new Error('close');\n");
    for (const auto& [what, path] : {std::pair{"open and bulk read of the sheet", readOnly},
                                     std::pair{"30,000 rows into a record file", writeOnly}}) {
        MacroEngine engine;
        t0 = Clock::now();
        const MacroOutcome out = engine.Command(path);
        t1 = Clock::now();
        std::printf("script: %-36s %6.2f s   %s\n", what, Seconds(t0, t1),
                    out.done ? "done" : qPrintable(out.report()));
    }
    return 0;
}
