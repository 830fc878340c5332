#pragma once
// A shop's price list for the benchmarks: a category every 600 lines, a brand every 40, one
// item in seven absent; row 0 is the file's heading row.
#include "platform/vdb.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vendaro::bench {

inline std::vector<QStringList> PriceList(int lines)
{
    std::vector<QStringList> rows;
    rows.reserve(size_t(lines) + 1);
    rows.push_back({QStringLiteral("Наименование"), QStringLiteral("Наличие"), QStringLiteral("Цена"),
                    QStringLiteral("Гарантия")});
    for (int i = 0; i < lines; ++i) {
        if (i % 600 == 0)
            rows.push_back({QStringLiteral("Категория %1").arg(i / 600), QStringLiteral("m"), {}, {}});
        else if (i % 40 == 0)
            rows.push_back({QStringLiteral("Марка %1").arg(i / 40), QStringLiteral("m1"), {}, {}});
        else
            rows.push_back({QStringLiteral("Системный блок Intel Core i5-%1 / 16 ГБ / SSD 512 ГБ").arg(i),
                            i % 7 ? QStringLiteral("V") : QString(), QString::number(1000 + i * 3),
                            QStringLiteral("%1 мес.").arg(12 + i % 3 * 12)});
    }
    return rows;
}

inline bool WriteVdb(const QString& path, const std::vector<QStringList>& rows)
{
    VdbEngine e;
    e.OpenVDB(path);
    for (size_t r = 0; r < rows.size(); ++r) {
        e.AddRow(int32_t(r) - 1);
        e.setRow(int32_t(r), rows[r]);
    }
    return e.CloseVDB() == VdbStatus::Ok;
}

} // namespace vendaro::bench
