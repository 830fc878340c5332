#pragma once
// Record files: a table of text cells addressed by (column, row), held in an SQLite file.
// OpenVDB reads the whole table into memory; CloseVDB writes it back in one transaction.
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace vendaro {

enum class VdbStatus {
    Ok,
    NotFound,     // the file does not exist (reads as an empty table)
    NotRecordFile,// the file exists but is not a record file (reads as empty, never overwritten)
    IoError,      // could not be read or written (permissions, lock, disk)
    OutOfRange,   // an index outside what the operation allows
    NotOpen,
};

class VdbEngine {
public:
    VdbEngine() = default;
    ~VdbEngine();  // releasing an engine ends its hold on the file; unsaved changes are dropped
    VdbEngine(const VdbEngine&) = delete;
    VdbEngine& operator=(const VdbEngine&) = delete;

    // Reads the table of `path`. Never creates the file; a missing or foreign file gives an
    // empty table and the status says why.
    VdbStatus OpenVDB(const QString& path);
    int32_t maxRow() const;
    int32_t maxCol() const;
    // Outside the table: the empty text.
    QString cell(int32_t col, int32_t row) const;
    // Up to three columns past the last one extends the table; rows must exist already.
    VdbStatus setCell(int32_t col, int32_t row, const QString& text);
    VdbStatus setCell(int32_t col, int32_t row, int32_t value);
    VdbStatus setCell(int32_t col, int32_t row, double value);
    VdbStatus AddRow(int32_t k);
    VdbStatus AddCol(int32_t k);
    VdbStatus DeleteRow(int32_t k);
    // Writes every change into the file (creating it when it was missing). A foreign file is
    // left alone and reported.
    VdbStatus CloseVDB();

    // Bulk access for tools and loaders that touch whole rows.
    const QStringList& rowCells(int32_t row) const;
    VdbStatus setRow(int32_t row, const QStringList& cells);

    bool isOpen() const;
    QString path() const;
    VdbStatus lastStatus() const;

private:
    struct Impl;
    Impl* d = nullptr;
};

} // namespace vendaro
