#pragma once
// The floor a load or save is measured against: the same record file read or written by a
// plain C program over SQLite (rows stepped, texts taken as UTF-8, writes as one prepared
// statement in one transaction), and the process's resident memory.
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

namespace vendaro::bench {

// Resident memory of this process, KiB.
inline long RssKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// Steps every row of the file's table taking columns 0..cols-1 as UTF-8; the bytes seen,
// so that nothing is optimised away.
inline int64_t FloorRead(const QString& path, int cols)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return -1;
    }
    QByteArray sql = "SELECT ";
    for (int c = 0; c < cols; ++c)
        sql += (c ? ", c" : "c") + QByteArray::number(c);
    sql += " FROM records ORDER BY row";
    sqlite3_stmt* st = nullptr;
    int64_t bytes = 0;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                const int n = sqlite3_column_bytes(st, c);
                bytes += n + (t && n ? t[0] : 0);
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return bytes;
}

// One row's cells to write: the row key and UTF-8 texts of columns 0..n-1.
struct FloorRow {
    int row = 0;
    std::vector<QByteArray> cells;
};

// Writes the given cells of the given rows, one prepared UPDATE in one transaction.
inline bool FloorWrite(const QString& path, int firstCol, int cols, const std::vector<FloorRow>& rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    QByteArray sql = "UPDATE records SET ";
    for (int c = 0; c < cols; ++c)
        sql += (c ? ", c" : "c") + QByteArray::number(firstCol + c) + " = ?" + QByteArray::number(c + 2);
    sql += " WHERE row = ?1";
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        sqlite3_bind_int(st, 1, rows[i].row);
        for (int c = 0; c < cols; ++c) {
            const QByteArray& t = rows[i].cells[size_t(c)];
            sqlite3_bind_text(st, c + 2, t.constData(), int(t.size()), SQLITE_STATIC);
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}

} // namespace vendaro::bench
