#pragma once
// Record files: a table of text cells addressed by (column, row), held in an SQLite file.
// OpenVDB reads the whole table into memory; CloseVDB writes it back in one transaction.
#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <QVector>
#include <cstdint>
#include <memory>

namespace vendaro {

enum class VdbStatus {
    Ok,
    NotFound,     // the file does not exist or is empty, 0 bytes (reads as an empty table)
    NotRecordFile,// the file exists but is not a record file (reads as empty, never overwritten)
    IoError,      // could not be read or written (permissions, lock, disk)
    OutOfRange,   // an index outside what the operation allows
    NotOpen,
};

// SQLite allows 2000 columns in a table; one of them is the row number.
inline constexpr int32_t kVdbMaxColumns = 1999;

class VdbEngine {
public:
    VdbEngine();
    ~VdbEngine();  // releasing an engine ends its hold on the file; unsaved changes are dropped
    VdbEngine(const VdbEngine&) = delete;
    VdbEngine& operator=(const VdbEngine&) = delete;

    // Reads the table of `path`. Never creates the file; a missing or foreign file gives an
    // empty table and the status says why.
    VdbStatus OpenVDB(const QString& path);
    // The same for the first `cols` columns only: a quick look at a wide file. Such an engine
    // never writes: its CloseVDB leaves the file as it is.
    VdbStatus OpenVDBColumns(const QString& path, int32_t cols);
    int32_t maxRow() const;
    int32_t maxCol() const;
    // Outside the table: the empty text.
    QString cell(int32_t col, int32_t row) const;
    // Up to three columns past the last one extends the table; rows must exist already.
    // An int reads back as its decimal text, a double as its shortest decimal text with a
    // point, whatever the locale.
    VdbStatus setCell(int32_t col, int32_t row, const QString& text);
    VdbStatus setCell(int32_t col, int32_t row, int32_t value);
    VdbStatus setCell(int32_t col, int32_t row, double value);
    // An empty row (column) right after k; k >= the last one appends, k = -1 inserts in front.
    VdbStatus AddRow(int32_t k);
    VdbStatus AddCol(int32_t k);
    VdbStatus DeleteRow(int32_t k);
    // Writes every change into the file in one transaction (creating the file, never its
    // folder, when it was missing); nothing is written when nothing changed. A foreign or
    // unreadable file is left alone and reported. On failure the changes stay in memory.
    VdbStatus CloseVDB();

    // Bulk access for tools and loaders that touch whole rows. A row holds maxCol() cells;
    // outside the table it is empty. setRow may widen the table to the row's length.
    const QStringList& rowCells(int32_t row) const;
    VdbStatus setRow(int32_t row, const QStringList& cells);

    bool isOpen() const;
    QString path() const;
    VdbStatus lastStatus() const;

private:
    VdbStatus open(const QString& path, int32_t limit);
    struct Impl;
    Impl* d = nullptr;
};

// Appends rows at the end of an existing record file in one transaction, without reading or
// rewriting the rows already there (the table is widened where a row needs it). Gives the row
// count before the append in `firstRow`. A missing or empty file is NotFound and is not made.
VdbStatus AppendVdbRows(const QString& path, const QVector<QStringList>& rows,
                        int32_t* firstRow = nullptr);

// An entry of a record file's meta table (VdbWriter::setMeta); the empty text when the file,
// or the entry, is missing or the file is no record file.
QString VdbMeta(const QString& path, const QString& key);

// Steps through a record file's rows once, in order, without keeping them: for loaders
// that put the texts straight into their own store. The file is read as OpenVDB reads it (a
// missing, empty or foreign file has no rows) and never written.
class VdbReader {
public:
    VdbReader();
    ~VdbReader();
    VdbReader(const VdbReader&) = delete;
    VdbReader& operator=(const VdbReader&) = delete;

    // The first `cols` columns of `path`.
    VdbStatus open(const QString& path, int32_t cols);
    // What OpenVDB's maxRow and maxCol (cut to the columns asked for) would say.
    int32_t rowCount() const;
    int32_t colCount() const;
    // To the next row (the first one at the first call); false past the last.
    bool next();
    // The current row's cell as UTF-8, valid until the next step; empty outside the table.
    QUtf8StringView cell(int32_t col) const;
    // Columns 0 to count - 1 of the current row at once, as cell() gives them.
    void cells(QUtf8StringView* out, int32_t count) const;
    VdbStatus status() const;
    // Ends the hold on the file; the reader then has no rows.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes cells of a record file in place, inside one transaction that holds the file's write
// lock from open() to commit(): one prepared UPDATE per row and column range, rows past the
// end appended, nothing else read or rewritten, so other rows, columns and programs' data stay
// as they are. Until commit() the file is unchanged; a writer ended without it rolls back.
class VdbWriter {
public:
    VdbWriter();
    ~VdbWriter();
    VdbWriter(const VdbWriter&) = delete;
    VdbWriter& operator=(const VdbWriter&) = delete;

    // A missing file (in an existing folder), an empty one or a record file without its table
    // becomes a record file; a foreign or unreadable one is refused and left alone.
    VdbStatus open(const QString& path);
    // Rows of the file as OpenVDB would count them, the appended ones included.
    int32_t rowCount() const;
    // Column `col` of every row as the file holds it now (OpenVDB's cell texts).
    QStringList column(int32_t col);
    // Writes `count` cells from column `firstCol` of row `row` (empty views as empty texts);
    // a row past the end is appended, with empty rows up to it. The table widens to the
    // columns written, keeping its columns in order.
    VdbStatus setCells(int32_t row, int32_t firstCol, const QUtf8StringView* cells, int32_t count);
    // An entry of the file's own meta table, beside its layout marks (whose keys "format",
    // "version" and "cols" are refused): a mark that is no cell and that readers of the
    // records never see. Written with the cells, at commit().
    VdbStatus setMeta(const QString& key, const QString& value);
    // Every write of this writer into the file at once; after a failure, none of them.
    VdbStatus commit();
    VdbStatus status() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vendaro
