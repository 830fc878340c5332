// mkvdb <folder> <file.tsv>...: makes <folder>/<name>.vdb from each tab-separated text.
//
// Each line of a text is one record row, from row 0 on; its cells are separated by tabs, and
// an empty line is an empty row. Inside a cell "\t", "\n", "\r" and "\\" stand for a tab, a
// line feed, a carriage return and a backslash. A line may end in CR LF.
// Every text is read and checked before anything is written; each record file is written
// beside its target, read back and compared, and only then put in place of the old one.
#include "platform/vdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

using vendaro::VdbEngine;
using vendaro::VdbStatus;

namespace {

constexpr qsizetype kMaxRows = std::numeric_limits<int16_t>::max();  // row numbers are 16-bit

struct Table {
    QString source;
    QString name;  // the file name without its last suffix
    QVector<QStringList> rows;
};

void fail(const QString& what)
{
    std::fprintf(stderr, "mkvdb: %s\n", qPrintable(what));
}

bool unescape(const QString& raw, QString& cell)
{
    cell.clear();
    cell.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'\\') {
            cell += c;
            continue;
        }
        if (++i == raw.size())
            return false;
        switch (raw[i].unicode()) {
        case u't': cell += u'\t'; break;
        case u'n': cell += u'\n'; break;
        case u'r': cell += u'\r'; break;
        case u'\\': cell += u'\\'; break;
        default: return false;
        }
    }
    return true;
}

bool readTable(const QString& path, Table& t)
{
    t.source = path;
    t.name = QFileInfo(path).completeBaseName();
    if (t.name.isEmpty()) {
        fail(path + ": no file name to make a record file of");
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(path + ": " + f.errorString());
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(f.readAll());
    if (utf8.hasError()) {
        fail(path + ": not UTF-8 text");
        return false;
    }
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the line feed that ends the last line
    if (lines.size() > kMaxRows) {
        fail(QStringLiteral("%1: %2 rows, a record file holds at most %3")
                 .arg(path).arg(lines.size()).arg(kMaxRows));
        return false;
    }
    t.rows.reserve(lines.size());
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString where = QStringLiteral("%1:%2: ").arg(path).arg(n + 1);
        if (line.contains(u'\r')) {
            fail(where + "carriage return inside a line (write \\r)");
            return false;
        }
        QStringList cells;
        if (!line.isEmpty()) {
            const QStringList raw = line.split(u'\t');
            if (raw.size() > vendaro::kVdbMaxColumns) {
                fail(where + QStringLiteral("%1 cells, a row holds at most %2")
                                 .arg(raw.size()).arg(vendaro::kVdbMaxColumns));
                return false;
            }
            cells.reserve(raw.size());
            for (qsizetype c = 0; c < raw.size(); ++c) {
                QString cell;
                if (!unescape(raw[c], cell)) {
                    fail(where + QStringLiteral("cell %1: a backslash must be followed by "
                                                "t, n, r or \\").arg(c));
                    return false;
                }
                cells << cell;
            }
        }
        t.rows << cells;
    }
    return true;
}

void removeDatabase(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

bool sameAsWritten(const QString& path, const Table& t)
{
    VdbEngine e;
    if (e.OpenVDB(path) != VdbStatus::Ok || e.maxRow() != t.rows.size())
        return false;
    for (qsizetype r = 0; r < t.rows.size(); ++r) {
        const QStringList& cells = t.rows[r];
        const qsizetype width = std::max<qsizetype>(e.maxCol(), cells.size());
        for (qsizetype c = 0; c < width; ++c) {
            const QString expected = c < cells.size() ? cells[c] : QString();
            if (e.cell(int32_t(c), int32_t(r)) != expected)
                return false;
        }
    }
    return true;
}

bool writeTable(const QString& folder, const Table& t)
{
    const QString target = folder + "/" + t.name + ".vdb";
    const QString fresh = target + ".new";
    removeDatabase(fresh);
    {
        VdbEngine e;
        const VdbStatus opened = e.OpenVDB(fresh);
        if (opened != VdbStatus::NotFound && opened != VdbStatus::Ok) {
            fail(fresh + ": cannot be created");
            return false;
        }
        for (qsizetype r = 0; r < t.rows.size(); ++r) {
            if (e.AddRow(e.maxRow()) != VdbStatus::Ok
                || e.setRow(int32_t(r), t.rows[r]) != VdbStatus::Ok) {
                fail(QStringLiteral("%1: row %2 cannot be stored").arg(fresh).arg(r));
                removeDatabase(fresh);
                return false;
            }
        }
        // A table without rows is a change too: the file must exist afterwards.
        if (t.rows.isEmpty() && (e.AddRow(-1) != VdbStatus::Ok || e.DeleteRow(0) != VdbStatus::Ok)) {
            fail(fresh + ": cannot be created");
            return false;
        }
        if (e.CloseVDB() != VdbStatus::Ok) {
            fail(fresh + ": cannot be written");
            removeDatabase(fresh);
            return false;
        }
    }
    if (!sameAsWritten(fresh, t)) {
        fail(fresh + ": does not read back as written");
        removeDatabase(fresh);
        return false;
    }
    // A journal left beside the old file would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(target + QLatin1String(suffix));
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(fresh).toStdString(),
                            QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        fail(target + ": " + QString::fromStdString(ec.message()));
        removeDatabase(fresh);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkvdb <out-folder> <file.tsv>...\n");
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    QVector<Table> tables;
    for (int i = 2; i < argc; ++i) {
        Table t;
        if (!readTable(QFile::decodeName(argv[i]), t))
            return 1;
        for (const Table& other : tables) {
            if (other.name == t.name) {
                fail(t.source + " and " + other.source + " would make the same record file");
                return 1;
            }
        }
        tables << t;
    }
    if (!QDir().mkpath(folder)) {
        fail(folder + ": cannot be created");
        return 1;
    }
    for (const Table& t : tables) {
        if (!writeTable(folder, t))
            return 1;
    }
    return 0;
}
