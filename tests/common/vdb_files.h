#pragma once
// Record files in tests: written and read whole through the engine, and looked at through
// plain SQLite as another program sees them.
#include "platform/vdb.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace vendaro::test {

// One text per result row, "|" between its columns, NULL spelt out; a read-only
// connection, as an outside tool has. An SQL error gives "error: ..." as the one row.
inline QStringList SqlQuery(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QStringList out;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList cols;
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                    cols << (t ? QString::fromUtf8(t) : QStringLiteral("NULL"));
                }
                out << cols.join('|');
            }
        } else {
            out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Runs SQL that changes the file (made when missing).
inline bool SqlExec(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Another program's connection to a file (made when missing), running SQL as it likes; a
// transaction it holds open ends with it, so a failed check leaves no lock behind.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path)
    {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db_), SQLITE_OK) << path.toStdString();
        sqlite3_busy_timeout(db_, 5000);
    }
    ~OtherProgram() { sqlite3_close_v2(db_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    void exec(const QString& sql) { exec(sql.toUtf8().constData()); }
    void exec(const QByteArray& sql) { exec(sql.constData()); }
    void exec(const char* sql)
    {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << " in " << sql;
        sqlite3_free(error);
    }
    // The first column of the first row, or "<none>".
    QString one(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        QString v = QStringLiteral("<none>");
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return v;
    }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// The file's table becomes exactly these rows.
inline bool WriteVdbTable(const QString& path, const QVector<QStringList>& rows)
{
    VdbEngine e;
    e.OpenVDB(path);
    while (e.maxRow() > 0)
        e.DeleteRow(0);
    for (int r = 0; r < rows.size(); ++r) {
        e.AddRow(r - 1);
        e.setRow(r, rows[r]);
    }
    return e.CloseVDB() == VdbStatus::Ok;
}

// The same, in a new file whose texts SQLite keeps in `encoding` ("UTF-8", "UTF-16le", ...),
// as a file made by another tool may.
inline bool WriteVdbTableIn(const QString& path, const QVector<QStringList>& rows, const char* encoding)
{
    QFile::remove(path);
    // A record file without its table, in that encoding; the engine writes the rest.
    const QByteArray sql = "PRAGMA encoding = '" + QByteArray(encoding) + "';"
                           "CREATE TABLE vdb_meta(key TEXT PRIMARY KEY, value TEXT);"
                           "INSERT INTO vdb_meta VALUES ('format', 'vendaro-vdb'), ('version', '1');";
    return SqlExec(path, sql.constData()) && WriteVdbTable(path, rows) &&
           SqlQuery(path, "PRAGMA encoding") == QStringList{QString::fromLatin1(encoding)};
}

// Every cell of columns 0 to cols - 1 that begins with "^" begins with a byte-order mark
// (U+FEFF) instead, written by SQL as another tool writes it: the engine's own writes drop a
// leading mark.
inline bool PutByteOrderMarks(const QString& path, int cols)
{
    QByteArray sql;
    for (int c = 0; c < cols; ++c) {
        const QByteArray col = "c" + QByteArray::number(c);
        sql += "UPDATE records SET " + col + " = char(65279) || substr(" + col + ", 2) WHERE substr(" +
               col + ", 1, 1) = '^';";
    }
    return SqlExec(path, sql.constData());
}

inline QVector<QStringList> ReadVdbTable(const QString& path)
{
    VdbEngine e;
    e.OpenVDB(path);
    QVector<QStringList> rows;
    for (int r = 0; r < e.maxRow(); ++r)
        rows << e.rowCells(r);
    return rows;
}

} // namespace vendaro::test
