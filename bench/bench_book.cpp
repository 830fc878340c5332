// A day's posting into the sales book through a warm office, side by side: a fresh book (the
// shipped template), a book of 60,000 rows, and a full one that is moved aside for a fresh
// book before the day is written.
// Run: QT_QPA_PLATFORM=offscreen ./bench_book [the shipped template, baza/print/book.xls]
#include "catalogue/book.h"
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "platform/office/excel.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "bench_home.h"
#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vendaro;
using namespace vendaro::office;
using namespace vendaro::bench;

namespace {

constexpr int kGoods = 40;

// A day of income and expense on every goods row.
void WriteDay(const QString& path)
{
    VdbEngine e;
    StartSkladFile(e, path, QStringLiteral("29.12.2026"));
    for (int r = 2; r < kGoods + 2; ++r) {
        e.AddRow(r - 1);
        const int price = 500 + r * 37;
        e.setRow(r, {QStringLiteral("Накопитель SSD M.2 Kingston NV3 %1 ГБ, NVMe").arg(r),
                     QString::number(price), QString::number(price * 105 / 100), "", "", "",
                     QString::number(1 + r % 3), QString::number(r % 2), QString::number(r % 3 == 0),
                     "20"});
    }
    e.CloseVDB();
}

// The template with both sheets in use down to `lastRow`, as years of postings leave them.
bool WriteUsedBook(const QString& templ, const QString& path, int lastRow)
{
    ExcelApp app;
    Status st;
    XlWorkbook wb = app.Workbooks().Open(templ, &st);
    if (!Ok(st))
        return false;
    for (int k : {1, 2}) {
        Table rows;
        for (int r = 3; r <= lastRow; ++r)
            rows.append({QStringLiteral("Накопитель SSD M.2 Kingston NV3 %1 ГБ, NVMe").arg(r),
                         QStringLiteral("%1 p.").arg(500 + r % 900), double(r % 5 + 1),
                         QStringLiteral("%1 p.").arg(525 + r % 900), double(r % 3), QVariant()});
        if (!Ok(wb.Worksheets(k).Range(QStringLiteral("A3:F%1").arg(lastRow)).SetValues(rows)))
            return false;
    }
    const bool ok = Ok(wb.SaveAs(path));
    wb.Close(false);
    return ok;
}

bool CopyOver(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char** argv)
{
    TempHome home;
    QDir().mkpath(home.filePath("baza/print"));
    QApplication app(argc, argv);

    const QString shipped = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QApplication::applicationDirPath() + "/../baza/print/book.xls";
    const QString templ = home.filePath("baza/print/book.xls");
    const QString book = home.filePath("baza/book.xls");
    const QString rows60k = home.filePath("rows60k.xls");
    const QString full = home.filePath("full.xls");
    if (!QFile::copy(shipped, templ)) {
        std::fprintf(stderr, "no template at %s\n", qPrintable(shipped));
        return 1;
    }
    if (!WriteUsedBook(templ, rows60k, 60000) || !WriteUsedBook(templ, full, 65533)) {
        std::fprintf(stderr, "the office cannot write the books\n");
        return 1;
    }

    Program program;
    Main main;
    program.main = &main;
    BuildSkladTab(main);
    WriteDay(home.filePath("baza/Sklad.vdb"));
    LoadSklad();

    struct Kind {
        const char* what;
        QString from;
    } kinds[] = {
        {"fresh book (template)", templ},
        {"book of 60,000 rows", rows60k},
        {"full book: moved aside, fresh one", full},
    };
    constexpr int kRepeats = 5;
    // One posting first, so that every measured one finds the office warm.
    CopyOver(templ, book);
    WriteBook();
    for (const Kind& k : kinds) {
        std::vector<double> ms;
        for (int i = 0; i < kRepeats; ++i) {
            for (const QString& f : QDir(home.filePath("baza/backup")).entryList(QDir::Files))
                QFile::remove(home.filePath("baza/backup/") + f);
            CopyOver(k.from, book);
            QString archived;
            const auto t0 = Clock::now();
            const BookResult r = WriteBook(&archived);
            ms.push_back(MsSince(t0));
            if (r != BookResult::Written) {
                std::fprintf(stderr, "%s: the posting failed\n", k.what);
                return 1;
            }
        }
        std::printf("%-36s median %8.1f ms   best %8.1f ms   (%d goods lines, %d runs, book %lld KB)\n",
                    k.what, Median(ms), Min(ms), kGoods, kRepeats,
                    QFileInfo(k.from).size() / 1024);
        std::fflush(stdout);
    }
    return 0;
}
