// The price-tag workbook: the chosen rows of the tag grid laid out as tags in
// "baza/temp/cennic.xls", three to a band of eight rows on the sheet "Print", each a paste of
// the chosen design block of the sheet "Cennic" with its text boxes.
#include "publications/publications.h"

#include "platform/flexgrid.h"
#include "shell/main_window.h"
#include "shell/program.h"


#include <array>

namespace vendaro {

namespace {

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

} // namespace vendaro
