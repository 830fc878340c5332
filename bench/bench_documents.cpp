// The numbered documents of a 50-line order, each filled into a fresh copy of its template and
// saved with a warm office, in two ways that make the same workbook: as the program fills them
// (the line rows inserted at once, the header block read and written once, one bulk write and
// one format call per block) and the older way, one call per cell: a row inserted per line,
// each header cell read and appended on its own, every value and every format of a line cell
// set on its own, each line row fitted on its own. The two fills alternate, and both saved
// copies are read back apart from the office: any cell that differs fails the run.
// Goal: every document under 600 ms.
// Usage: bench_documents [template folder], by default the build's baza/print/.
#include "documents/documents.h"
#include "documents/propis.h"
#include "platform/office/excel.h"
#include "platform/office/office_process.h"
#include "timing.h"
#include "xls_compare.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace vendaro;
using namespace vendaro::office;
using namespace vendaro::bench;

namespace {

constexpr int kLines = 50;
constexpr int kPairs = 7;
constexpr double kGoalMs = 600;

// The program's values and formats: the two fills differ only in how they write them.
const QString& kMoney = kDocMoneyFormat;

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

// The fill of the older way: every read, write and format on one cell.
struct ByCell {
    XlWorksheet ws;
    bool ok = true;

    QVariant Get(int row, int column)
    {
        Status st;
        const QVariant v = ws.Cells(row, column).Value(&st);
        ok &= Ok(st);
        return v;
    }
    void Set(int row, int column, const QVariant& v) { ok &= Ok(ws.Cells(row, column).SetValue(v)); }
    // Texts appended to cells of one column, from the first named row to the last: as the
    // block write, the rows between that are not named are written back as read. The header
    // cells of the templates hold texts or nothing, which append as they are.
    void Append(int column, const std::map<int, QString>& texts)
    {
        for (int row = texts.begin()->first; row <= texts.rbegin()->first; ++row) {
            const QVariant before = Get(row, column);
            const auto t = texts.find(row);
            Set(row, column, t == texts.end() ? before : QVariant(before.toString() + t->second));
        }
    }
    // One line row: inserted, each cell of columns c0..c1 made plain (not bold, the general
    // number format) with its alignment (general unless named) and its bottom border, the
    // named columns given their number format before the values and after them, the values
    // written from column `from` on, the row fitted.
    void Line(int row, int c0, int c1, const std::map<int, int>& alignments,
              const std::map<int, QString>& before, const std::map<int, QString>& after, int from,
              const QVector<QVariant>& values)
    {
        ok &= Ok(ws.Rows(row).Insert());
        for (int c = c0; c <= c1; ++c) {
            XlRange cell = ws.Cells(row, c);
            cell.Font().SetBold(false);
            cell.SetNumberFormat(QStringLiteral("General"));
            const auto a = alignments.find(c);
            cell.SetHorizontalAlignment(a == alignments.end() ? xlGeneral : a->second);
            XlBorder b = cell.Borders(xlBorderBottom);
            b.SetLineStyle(xlContinuous);
            b.SetWeight(xlThin);
            b.SetColor(0);
        }
        for (const auto& [c, format] : before)
            ws.Cells(row, c).SetNumberFormat(format);
        for (int i = 0; i < values.size(); ++i)
            Set(row, from + i, values[i]);
        for (const auto& [c, format] : after)
            ws.Cells(row, c).SetNumberFormat(format);
        ws.Rows(row).AutoFit();
    }
};

bool SchetByCell(XlWorksheet ws, const DocInput& in, int32_t number)
{
    ByCell w{ws};
    const Requisites& f = in.firm;
    const Requisites& c = in.client;
    w.Append(2, {{2, f.name}, {3, f.address}, {4, f.account}, {5, f.corrAccount}, {6, f.bank},
                 {7, f.inn}, {8, f.bik}, {10, c.name}, {11, c.address}, {12, c.account},
                 {13, c.corrAccount}, {14, c.bank}, {15, c.inn}, {16, c.bik},
                 {18, DocNumberText(number, in.date)}});
    const int n = int(in.lines.size());
    for (int k = 0; k < n; ++k) {
        const DocLine& l = in.lines[size_t(k)];
        w.Line(21 + k, 2, 7, {{6, xlRightShort}, {7, xlRightShort}}, {{6, kMoney}, {7, kMoney}}, {},
               2, SchetRow(l, k));
    }
    const Money total = in.total().RoundedToKopecks();
    w.Set(22 + n, 7, total.Text());
    w.Append(2, {{24 + n, QStringLiteral(" ") + SumPropis(total)}});
    return w.ok;
}

bool SchetFacturaByCell(XlWorksheet ws, const DocInput& in, int32_t number)
{
    ByCell w{ws};
    const Requisites& f = in.firm;
    const Requisites& c = in.client;
    w.Append(2, {{2, DocNumberText(number, in.date)}, {3, f.name}, {4, f.address}, {5, f.inn},
                 {6, f.name}, {7, c.name}, {8, c.name}, {9, c.address}, {10, c.inn}});
    const int n = int(in.lines.size());
    const int p = in.ndsPercent;
    Money without, vat, with;
    for (int k = 0; k < n; ++k) {
        const DocLine& l = in.lines[size_t(k)];
        const VatLine v = VatInvoiceLine(l, p);
        w.Line(14 + k, 2, 16, {{5, xlRightShort}, {6, xlRightShort}, {9, xlRightShort}, {10, xlRightShort}},
               {{5, kMoney}, {6, kMoney}, {9, kMoney}, {10, kMoney}}, {}, 2, VatInvoiceRow(l, v, p));
        without = Money::Add(without, v.without).value_or(without);
        vat = Money::Add(vat, v.vat).value_or(vat);
        with = Money::Add(with, v.with).value_or(with);
    }
    // The totals row F to J, each cell read and written back: F, I and J with the lines
    // added to a number of the template, a text left as it is.
    const auto total = [&](int column, std::optional<Money> lines) -> std::optional<Money> {
        QVariant cell = w.Get(15 + n, column);
        std::optional<Money> sum;
        if (lines && (cell.isNull() || cell.typeId() != QMetaType::QString)) {
            const auto base = Money::FromDouble(cell.isNull() ? 0.0 : cell.toDouble());
            sum = base ? Money::Add(*base, *lines) : std::nullopt;
            if (sum)
                cell = sum->ToDouble();
        }
        w.Set(15 + n, column, cell);
        return sum;
    };
    total(6, without);
    total(7, std::nullopt);
    total(8, std::nullopt);
    const Money v = total(9, vat).value_or(vat);
    total(10, with);
    w.Append(2, {{17 + n, VatInvoiceSentence(in.total(), p, v)}});
    return w.ok;
}

bool NakladByCell(XlWorksheet ws, const DocInput& in, int32_t number)
{
    ByCell w{ws};
    w.Append(2, {{2, in.firm.name}, {3, in.client.name}, {7, DocNumberText(number, in.date)}});
    const int n = int(in.lines.size());
    for (int k = 0; k < n; ++k) {
        const DocLine& l = in.lines[size_t(k)];
        // The money format after the texts, which the office would otherwise mark as text.
        w.Line(10 + k, 2, 7, {{6, xlRightShort}, {7, xlRightShort}}, {}, {{6, kMoney}, {7, kMoney}},
               2, NakladRow(l, k));
    }
    const Money total = in.total().RoundedToKopecks();
    w.Set(11 + n, 7, total.Text());
    w.Append(3, {{13 + n, QStringLiteral(" ") + SumPropis(total)}});
    return w.ok;
}

using Fill = std::function<bool(XlWorksheet, const DocInput&, int32_t)>;

// A fresh copy of the template filled and saved; the time from the open to the quit, or a
// negative time when something was not written.
double Run(const QString& from, const QString& to, const Fill& fill, const DocInput& in)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return -1;
    const auto a = Clock::now();
    ExcelApp app;
    auto wb = app.Workbooks().Open(to);
    auto ws = wb.Worksheets(1);
    bool ok = Ok(ws.Activate());
    ok &= fill(ws, in, 7);
    ok &= Ok(wb.Close(true));
    app.Quit();
    const double ms = MsSince(a);
    if (!ok)
        std::fprintf(stderr, "%s: NOT FILLED\n", qPrintable(to));
    return ok ? ms : -ms;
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
    const DocInput in = SampleOrder(kLines);
    const struct {
        const char* file;
        Fill bulk, byCell;
    } docs[] = {
        {"schet.xls", FillSchet, SchetByCell},
        {"schet_factura.xls", FillSchetFactura, SchetFacturaByCell},
        {"naklad.xls", FillNaklad, NakladByCell},
    };
    const double load0 = LoadAverage();
    bool within = true, same = true, filled = true;
    for (const auto& d : docs) {
        const QString from = folder + "/" + d.file;
        if (!QFile::exists(from)) {
            std::fprintf(stderr, "no template %s\n", qPrintable(from));
            return 1;
        }
        const QString bulkCopy = dir.filePath(QStringLiteral("bulk_") + d.file);
        const QString cellCopy = dir.filePath(QStringLiteral("by_cell_") + d.file);
        // The first pair warms the office for this template.
        std::vector<double> bulk, byCell;
        for (int i = 0; i <= kPairs; ++i) {
            const auto [b, c] = TimedPair(i % 2 == 1, [&] { return Run(from, bulkCopy, d.bulk, in); },
                                          [&] { return Run(from, cellCopy, d.byCell, in); });
            filled &= b >= 0 && c >= 0;
            if (i > 0) {
                bulk.push_back(std::abs(b));
                byCell.push_back(std::abs(c));
            }
        }
        const bool met = Median(bulk) < kGoalMs;
        std::printf("%s, %d lines, %d alternated pairs:\n"
                    "  bulk (the program's fill) median %7.1f ms  min %7.1f ms   goal: under %.0f ms, %s\n"
                    "  cell by cell              median %7.1f ms  min %7.1f ms   %.1fx the bulk fill\n",
                    d.file, kLines, kPairs, Median(bulk), Min(bulk), kGoalMs, met ? "met" : "MISSED",
                    Median(byCell), Min(byCell), Median(byCell) / Median(bulk));
        same &= ReportXlsDiff(d.file, CompareXls(bulkCopy, cellCopy));
        within &= met;
    }
    return CloseFillRun(load0, LoadAverage(), within,
                        QString::asprintf("goal met: every document under %.0f ms (bulk median)", kGoalMs),
                        QString::asprintf("GOAL MISSED: a document took %.0f ms or more (bulk median)", kGoalMs),
                        same, filled);
}
