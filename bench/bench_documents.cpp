// The numbered documents of a 50-line order, each filled into a fresh copy of its template and
// saved with a warm office: as the program fills them (the rows inserted at once, one bulk
// write per block) beside the same document filled cell by cell, a row inserted per line.
// Usage: bench_documents [template folder], by default the build's baza/print/.
#include "documents/documents.h"
#include "platform/office/excel.h"
#include "platform/office/office_process.h"
#include "timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vendaro;
using namespace vendaro::office;
using namespace vendaro::bench;

namespace {

DocInput SampleOrder(int lines)
{
    DocInput in;
    in.date = QDate(2026, 12, 31);
    in.firm = {QStringLiteral("ООО \"Вектор\""), QStringLiteral("Москва, ул. Ленина, 1"),
               QStringLiteral("111-22-33"), QStringLiteral("40702810900000000001"),
               QStringLiteral("30101810400000000225"), QStringLiteral("ПАО Сбербанк"),
               QStringLiteral("7701234567"), QStringLiteral("044525225")};
    in.client = in.firm;
    in.client.name = QStringLiteral("ИП Петров");
    for (int k = 0; k < lines; ++k)
        in.lines.push_back({QStringLiteral("Товар номер %1, монитор 24 дюйма").arg(k + 1),
                            int16_t(1 + k % 3), Money::FromUnits(12345000 + k * 10000)});
    return in;
}

// The fill of the older way: per line one inserted row, then every cell and every format
// call on its own.
bool FillCellByCell(XlWorksheet ws, const DocInput& in, int first, int lastColumn)
{
    bool ok = true;
    int k = 0;
    for (const DocLine& l : in.lines) {
        const int r = first + k++;
        ok &= Ok(ws.Rows(r).Insert());
        ws.Cells(r, 3).SetHorizontalAlignment(xlGeneral);
        const QString area = QStringLiteral("B%1:%2%1").arg(r).arg(QChar(u'A' + lastColumn - 1));
        auto b = ws.Range(area).Borders(xlBorderBottom);
        b.SetLineStyle(xlContinuous);
        b.SetWeight(xlThin);
        b.SetColor(0);
        const QVariant values[] = {QString::number(k), l.name, QStringLiteral("Шт."), l.quantity,
                                   l.sum.ToDouble() / l.quantity, l.sum.ToDouble(),
                                   QStringLiteral("-"), QStringLiteral("20"), l.sum.ToDouble()};
        for (int c = 2; c <= std::min(lastColumn, 10); ++c)
            ok &= Ok(ws.Cells(r, c).SetValue(values[c - 2]));
    }
    return ok;
}

double Run(const QString& from, const QString& to,
           const std::function<bool(XlWorksheet)>& fill)
{
    QFile::remove(to);
    QFile::copy(from, to);
    const auto a = Clock::now();
    ExcelApp app;
    auto wb = app.Workbooks().Open(to);
    auto ws = wb.Worksheets(1);
    ws.Activate();
    const bool ok = fill(ws);
    const bool saved = Ok(wb.Close(true));
    app.Quit();
    const double ms = MsSince(a);
    if (!ok || !saved)
        std::fprintf(stderr, "%s: not filled\n", qPrintable(to));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QCoreApplication::applicationDirPath() + "/../baza/print";
    QTemporaryDir dir;
    if (!EnsureOffice()) {
        std::fprintf(stderr, "the office cannot be started\n");
        return 1;
    }
    const DocInput in = SampleOrder(50);
    struct Doc {
        const char* file;
        std::function<bool(XlWorksheet)> bulk;
        int first, lastColumn;
    } docs[] = {
        {"schet.xls", [&](XlWorksheet ws) { return FillSchet(ws, in, 7); }, 21, 7},
        {"schet_factura.xls", [&](XlWorksheet ws) { return FillSchetFactura(ws, in, 7); }, 14, 12},
        {"naklad.xls", [&](XlWorksheet ws) { return FillNaklad(ws, in, 7); }, 10, 7},
    };
    bool within = true;
    for (const Doc& d : docs) {
        const QString from = folder + "/" + d.file;
        if (!QFile::exists(from)) {
            std::fprintf(stderr, "no template %s\n", qPrintable(from));
            return 1;
        }
        const QString to = dir.filePath(d.file);
        Run(from, to, d.bulk); // warms the office for this template
        std::vector<double> bulk, perCell;
        for (int i = 0; i < 7; ++i)
            bulk.push_back(Run(from, to, d.bulk));
        for (int i = 0; i < 3; ++i)
            perCell.push_back(Run(from, to, [&](XlWorksheet ws) {
                return FillCellByCell(ws, in, d.first, d.lastColumn);
            }));
        std::printf("%-18s 50 lines: bulk median %7.1f ms (min %7.1f)   cell by cell median %7.1f ms"
                    "   %.1fx\n",
                    d.file, Median(bulk), *std::min_element(bulk.begin(), bulk.end()),
                    Median(perCell), Median(perCell) / Median(bulk));
        within &= Median(bulk) < 600;
    }
    std::printf(within ? "every document under 600 ms\n" : "a document took 600 ms or more\n");
    return within ? 0 : 1;
}
