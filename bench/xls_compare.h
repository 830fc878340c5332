#pragma once
// Two saved .xls workbooks compared cell by cell apart from the office, as python3-xlrd reads
// them: every cell of every sheet over the larger of the two used areas, each with its value
// and type and the look its format gives it (font, number format, alignment, wrapping, the
// four borders, the fill), the row heights and the merged areas.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace vendaro::bench {

struct XlsDiff {
    bool read = false;       // both files were read
    bool sameSheets = false; // the same sheet names in the same order
    int cells = 0, differing = 0, rows = 0, merged = 0;
    QStringList examples; // the first differing cells, "sheet!A1: left  /  right"
    QString error;
    bool same() const { return read && sameSheets && differing == 0 && rows == 0 && merged == 0; }
};

inline XlsDiff CompareXls(const QString& left, const QString& right)
{
    static const char* const kScript = R"py(
import json, sys, xlrd
def rgb(b, i):
    c = b.colour_map.get(i)
    return 'auto' if c is None else '%02x%02x%02x' % c
def xf_at(s, r, c):
    try:
        return s.cell_xf_index(r, c)
    except IndexError:
        info = s.rowinfo_map.get(r)
        if info is not None and info.has_default_xf_index:
            return info.xf_index
        col = s.colinfo_map.get(c)
        return col.xf_index if col is not None else 15
def cell(b, s, r, c):
    value = "0 ''"
    if r < s.nrows and c < s.ncols:
        v = s.cell(r, c)
        if v.ctype != xlrd.XL_CELL_BLANK:
            value = '%d %r' % (v.ctype, v.value)
    xf = b.xf_list[xf_at(s, r, c)]
    f = b.font_list[xf.font_index]
    a, bd, bg = xf.alignment, xf.border, xf.background
    look = [f.name, f.height, f.bold, f.italic, f.underline_type, rgb(b, f.colour_index),
            b.format_map[xf.format_key].format_str, a.hor_align, a.vert_align, a.text_wrapped,
            a.rotation, a.indent_level, a.shrink_to_fit]
    for side in ('left', 'right', 'top', 'bottom'):
        look += [getattr(bd, side + '_line_style'), rgb(b, getattr(bd, side + '_colour_index'))]
    look += [bg.fill_pattern, rgb(b, bg.pattern_colour_index), rgb(b, bg.background_colour_index)]
    return value + ' | ' + ' '.join(map(str, look))
def height(s, r):
    info = s.rowinfo_map.get(r)
    return info.height if info is not None else s.default_row_height
A, B = (xlrd.open_workbook(p, formatting_info=True) for p in sys.argv[1:3])
out = {'sameSheets': A.sheet_names() == B.sheet_names(), 'cells': 0, 'differing': 0,
       'rows': 0, 'merged': 0, 'examples': []}
for sa, sb in zip(A.sheets(), B.sheets()):
    for r in range(max(sa.nrows, sb.nrows)):
        for c in range(max(sa.ncols, sb.ncols)):
            out['cells'] += 1
            ca, cb = cell(A, sa, r, c), cell(B, sb, r, c)
            if ca != cb:
                out['differing'] += 1
                if len(out['examples']) < 6:
                    out['examples'].append('%s!%s: %s  /  %s' % (sa.name, xlrd.cellname(r, c), ca, cb))
        if height(sa, r) != height(sb, r):
            out['rows'] += 1
            out['examples'].append('%s row %d: height %d  /  %d' % (sa.name, r + 1, height(sa, r), height(sb, r)))
    out['merged'] += len(set(map(tuple, sa.merged_cells)) ^ set(map(tuple, sb.merged_cells)))
print(json.dumps(out))
)py";
    XlsDiff d;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(kScript), left, right});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        d.error = QString::fromUtf8(p.readAllStandardError()).trimmed();
        if (d.error.isEmpty())
            d.error = QStringLiteral("python3 with xlrd did not answer");
        return d;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    d.read = !o.isEmpty();
    d.sameSheets = o.value("sameSheets").toBool();
    d.cells = o.value("cells").toInt();
    d.differing = o.value("differing").toInt();
    d.rows = o.value("rows").toInt();
    d.merged = o.value("merged").toInt();
    for (const auto& e : o.value("examples").toArray())
        d.examples.push_back(e.toString());
    return d;
}

// Prints the comparison on one line, and on stderr why it failed, with the first differing
// cells; true when the two workbooks are the same.
inline bool ReportXlsDiff(const char* what, const XlsDiff& d)
{
    std::fflush(stdout); // the lines above first, when stdout is a pipe
    if (!d.read) {
        std::fprintf(stderr, "%s: the saved workbooks could not be read back: %s\n", what,
                     qPrintable(d.error));
        return false;
    }
    std::printf("  read back: %d of %d cells differ, %d row heights, %d merged areas%s\n",
                d.differing, d.cells, d.rows, d.merged, d.sameSheets ? "" : ", OTHER SHEETS");
    std::fflush(stdout);
    if (!d.same()) {
        std::fprintf(stderr, "%s: THE TWO FILLS DO NOT MAKE THE SAME WORKBOOK\n", what);
        for (const QString& e : d.examples)
            std::fprintf(stderr, "  %s\n", qPrintable(e));
    }
    return d.same();
}

// The closing lines of a run that sets a bulk fill beside the same workbook filled cell by
// cell: the machine's load before and after, the goal's line, why the run failed; the exit
// status.
inline int CloseFillRun(double loadBefore, double loadAfter, bool within, const QString& met,
                        const QString& missed, bool same, bool filled)
{
    std::printf("load average %.2f before, %.2f after\n", loadBefore, loadAfter);
    std::printf("%s\n", qPrintable(within ? met : missed));
    std::fflush(stdout);
    if (!same || !filled)
        std::fprintf(stderr, "FAILED: %s\n",
                     !filled ? "a fill did not write every cell" : "the two fills differ");
    return within && same && filled ? 0 : 1;
}

} // namespace vendaro::bench
