#pragma once
// Writing RIFF files (AVI): little-endian numbers and chunks padded to an even size.
#include <QByteArray>

namespace riff {

inline void put32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

inline void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }

inline QByteArray chunk(const char* id, const QByteArray& data)
{
    QByteArray c(id, 4);
    put32(c, quint32(data.size()));
    c += data;
    if (data.size() & 1)
        c.append(char(0));
    return c;
}

// A list (or with id "RIFF" the file itself): its type, then its chunks.
inline QByteArray list(const char* type, const QByteArray& body, const char* id = "LIST")
{
    return chunk(id, QByteArray(type, 4) + body);
}

} // namespace riff
