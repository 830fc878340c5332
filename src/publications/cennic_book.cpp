// The price-tag workbook: the chosen rows of the tag grid laid out as tags in
// "baza/temp/cennic.xls", three to a band of eight rows on the sheet "Print", each a paste of
// the chosen design block of the sheet "Cennic" with its text boxes.
#include "publications/publications.h"
#include "publications/working_copy.h"

#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/office/editing.h"
#include "platform/office/excel.h"
#include "platform/yield.h"
#include "shell/busy.h"
#include "shell/files.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/progress.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <array>

namespace vendaro {

using namespace office;

namespace {

const QString kTitle = QStringLiteral("Внимание");
const QString kTemplate = paths::kPrint + QStringLiteral("cennic.xls");
const QString kCopy = paths::kTemp + QStringLiteral("cennic.xls");
const QString kPrintSheet = QStringLiteral("Print");
const QString kDesignSheet = QStringLiteral("Cennic");
constexpr int kBlockRows = 6, kBlockColumns = 3;

constexpr std::array<cennic::Design, cennic::kDesigns> kDesignTable{{
    {1, "A2:C7", 2, false},
    {2, "E2:G7", 2, false},
    {3, "A9:C14", 2, false},
    {4, "E9:G14", 2, false},
    {5, "A16:C21", 3, false},
    {6, "E16:G21", 3, true},
    {7, "A23:C28", 2, false},
    {8, "E23:G28", 1, true},
}};

// The busy lock and the wait window around "Оформить", released however it ends.
struct BusyScope {
    BusyScope()
    {
        LockMain();
        ShowUpdate();
        YieldOnce();
    }
    ~BusyScope()
    {
        HideUpdate();
        UnlockMain();
        YieldOnce();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

using BandHeights = std::array<double, cennic::kBandRows>;

// The height most rows of a band have.
double CommonHeight(const BandHeights& h)
{
    double best = h[0];
    long most = 0;
    for (double v : h) {
        const long n = std::count(h.begin(), h.end(), v);
        if (n > most) {
            most = n;
            best = v;
        }
    }
    return best;
}

// A one-column range: its rows are the sheet's rows, and it is quicker to make.
Status SetHeight(XlWorksheet print, int first, int last, double points)
{
    return print.Range(QStringLiteral("A%1:A%2").arg(first).arg(last)).SetRowHeight(points);
}

// Rows first .. first + 7 of "Print" take the heights of rows 1 .. 8 of "Cennic"; they all
// have `common` already. Each call costs the office a few ms: rows of equal height next to
// each other go in one.
Status SetBandHeights(XlWorksheet print, int first, const BandHeights& h, double common)
{
    for (int k = 0; k < cennic::kBandRows;) {
        int j = k;
        while (j + 1 < cennic::kBandRows && h[size_t(j + 1)] == h[size_t(k)])
            ++j;
        if (h[size_t(k)] != common) {
            const Status st = SetHeight(print, first + k, first + j, h[size_t(k)]);
            if (!Ok(st))
                return st;
        }
        k = j + 1;
    }
    return Status::Ok;
}

// The text boxes anchored in a design block, in the order of the sheet's draw page.
std::vector<XlShape> BlockBoxes(XlWorksheet designs, const XlRange& block)
{
    std::vector<XlShape> found;
    const XlShapes all = designs.Shapes();
    const int n = all.Count();
    const int r0 = block.Row(), c0 = block.Column();
    for (int k = 1; k <= n; ++k) {
        const XlShape s = all.Item(k);
        const XlRange at = s.AnchorCell();
        if (at.IsValid() && at.Row() >= r0 && at.Row() < r0 + kBlockRows && at.Column() >= c0 &&
            at.Column() < c0 + kBlockColumns)
            found.push_back(s);
    }
    return found;
}

} // namespace

const cennic::Design* cennic::DesignOf(const QString& cennicType)
{
    for (const Design& d : kDesignTable)
        if (cennicType == DesignName(d.number))
            return &d;
    return nullptr;
}

CennicLayout LayoutCennic(const std::vector<CennicTag>& tags, const QString& cennicType,
                          bool priceReplaced, const QString& firm)
{
    using namespace cennic;
    CennicLayout out;
    out.design = DesignOf(cennicType);
    if (!out.design)
        return out;
    const Design& d = *out.design;
    const int t = int(tags.size());
    const int bands = (t + kPerBand - 1) / kPerBand;
    for (int r = 0; r < bands; ++r)
        out.bands.push_back({kBandRows * r + 1, kBandRows * r + kBandRows});
    const int count = t - 1;
    out.tags.reserve(tags.size());
    for (int i = 0; i < t; ++i) {
        const int r = i / kPerBand, c = i % kPerBand;
        CennicPlace p;
        p.pasteRow = kBandRows * r + 2;
        p.pasteCol = 4 * c + 1;
        p.nameRow = kBandRows * r + 5;
        p.nameCol = p.pasteCol;
        p.name = tags[size_t(i)].Name;
        p.priceShape = d.shapes * i + 1;
        p.priceText = priceReplaced ? QStringLiteral("Цены в прайсе")
                                    : QStringLiteral("Цена: ") + tags[size_t(i)].Price;
        if (d.firmInCell) {
            p.firmRow = p.pasteRow;
            p.firmCol = p.pasteCol;
        } else {
            p.firmShape = d.shapes * i + 2;
        }
        p.firmText = firm;
        if (count != 0)
            p.percent = int16_t(100 * i / count);
        out.tags.push_back(std::move(p));
    }
    return out;
}

std::vector<CennicTag> ChosenCennicTags()
{
    std::vector<CennicTag> tags;
    Main* m = App().main;
    if (!m || !m->FlexCennic)
        return tags;
    const FlexGrid& g = *m->FlexCennic;
    for (int r = 1; r < g.Rows(); ++r)
        if (IsCennicChosen(r))
            tags.push_back({g.TextMatrix(r, 0), g.TextMatrix(r, 1)});
    return tags;
}

QString MakeCennic(bool* made)
{
    if (made)
        *made = false;
    const QString tpl = AppPath() + kTemplate;
    const QString copy = AppPath() + kCopy;
    // The user's own spreadsheet program would keep showing, and could save over, the tags.
    if (OpenInUserOffice(copy))
        return QStringLiteral("Ценники открыты в редакторе таблиц. Закройте их и повторите.\r\n") + copy;
    // Tags of an earlier run are never printed in place of these.
    KillFile(copy);
    const QString cennicType = Cennic().CennicType;
    if (!cennic::DesignOf(cennicType))
        return QStringLiteral("Не выбран тип ценника: выберите его в шаге №2.");
    if (!FileExists(tpl))
        return QStringLiteral("Не найден файл !\r\n") + tpl;
    Main* m = App().main;
    const bool replaced = m && m->Check3 && m->Check3->checkState() != Qt::Unchecked;
    const QString firm = m && m->Text27 ? m->Text27->text() : QString();
    const CennicLayout layout = LayoutCennic(ChosenCennicTags(), cennicType, replaced, firm);
    const cennic::Design& design = *layout.design;
    // Rows past the last one of an .xls sheet are dropped when it is saved.
    const int fit = kXlsSheetRows / cennic::kBandRows * cennic::kPerBand;
    if (int(layout.tags.size()) > fit)
        return QStringLiteral("Выбрано ценников: %1, а на листе помещается не больше %2. "
                              "Выберите меньше товаров.")
            .arg(layout.tags.size())
            .arg(fit);

    QString reason;
    if (!CopyToWorkingCopy(tpl, copy, &reason))
        return QStringLiteral("Не удалось скопировать шаблон ценников в файл\r\n") + copy +
               QStringLiteral("\r\n") + reason;
    YieldOnce();

    WorkingCopyFill fill(copy);
    const QString notOpened = fill.Open(QStringLiteral("Не удалось запустить LibreOffice: ценники не оформлены."),
                                        QStringLiteral("Не удалось открыть ценники"));
    if (!notOpened.isEmpty())
        return notOpened;
    XlWorkbook& wb = fill.wb;
    Status st = Status::Ok;
    XlWorksheet print = wb.Worksheets(1);
    XlWorksheet designs = wb.Worksheets(kDesignSheet);
    // "Печать" prints worksheet 1: it must be the page of the tags.
    if (!print.IsValid() || print.Name() != kPrintSheet)
        return fill.Fail(QStringLiteral("В шаблоне ценников первый лист не \"%1\":\r\n").arg(kPrintSheet) + tpl);
    if (!designs.IsValid())
        return fill.Fail(QStringLiteral("В шаблоне ценников нет листа \"%1\":\r\n").arg(kDesignSheet) + tpl);
    const auto broken = [&] { return fill.Fail(QStringLiteral("Не удалось оформить ценники\r\n") + copy); };
    if (!Ok(print.Activate()))
        return broken();

    BandHeights heights{};
    for (int k = 0; k < cennic::kBandRows; ++k) {
        heights[size_t(k)] = designs.Rows(k + 1).RowHeight(&st);
        if (!Ok(st))
            return broken();
    }
    const double common = CommonHeight(heights);
    if (!layout.bands.empty() && !Ok(SetHeight(print, 1, layout.bands.back().lastRow, common)))
        return broken();
    for (const CennicBand& band : layout.bands) {
        if (!Ok(SetBandHeights(print, band.firstRow, heights, common)))
            return broken();
        YieldOnce();
    }

    // Texts that every tag shares go into the design block once and come along with each
    // paste: the firm, and the price when the prices are in the list.
    XlRange block = designs.Range(QString::fromLatin1(design.block));
    std::vector<XlShape> boxes = BlockBoxes(designs, block);
    const auto lacking = [&](int found) {
        return fill.Fail(QStringLiteral("В шаблоне ценников у образца \"%1\" надписей %2, а нужно %3:\r\n")
                             .arg(cennic::DesignName(design.number))
                             .arg(found)
                             .arg(design.shapes) +
                         tpl);
    };
    if (int(boxes.size()) != design.shapes)
        return lacking(int(boxes.size()));
    if (!layout.tags.empty()) {
        const CennicPlace& first = layout.tags.front();
        const Status firmSt = design.firmInCell ? designs.Cells(block.Row(), block.Column()).SetValue(first.firmText)
                                                : boxes[1].SetCharactersText(first.firmText);
        if (!Ok(firmSt) || (replaced && !Ok(boxes[0].SetCharactersText(first.priceText))) ||
            !Ok(block.Copy()))
            return broken();
    }

    XlShapes shapes = print.Shapes();
    // Shapes the page brought along come first; the pasted ones are numbered after them.
    const int base = shapes.Count(&st);
    if (!Ok(st))
        return broken();
    for (size_t i = 0; i < layout.tags.size(); ++i) {
        const CennicPlace& p = layout.tags[i];
        if (!Ok(print.Cells(p.pasteRow, p.pasteCol).Select()) || !Ok(print.Paste()))
            return broken();
        // Boxes that did not come along would put every later text into the wrong box.
        if (i == 0 && shapes.Count() - base != design.shapes)
            return lacking(shapes.Count() - base);
        if (!Ok(print.Cells(p.nameRow, p.nameCol).SetValue(p.name)) ||
            (!replaced && !Ok(shapes.Item(base + p.priceShape).SetCharactersText(p.priceText))))
            return broken();
        if (p.percent)
            DrawPercent(*p.percent);
        YieldOnce();
    }
    if (shapes.Count() - base != design.shapes * int(layout.tags.size()))
        return broken();

    const QString notSaved = fill.Save(QStringLiteral("Не удалось записать ценники"));
    if (!notSaved.isEmpty())
        return notSaved;
    if (made)
        *made = true;
    return QString();
}

void Main::Command33_Click()
{
    QString why;
    {
        BusyScope busy;
        why = MakeCennic();
    }
    if (!why.isEmpty())
        MsgBox(why, vbOKOnly | vbExclamation, kTitle);
}

} // namespace vendaro
