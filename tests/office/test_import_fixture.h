#pragma once
// Shared helpers of the import tests.
#include <QFile>
#include <QStringList>

#include <vector>

namespace vendaro::test {

// Rows of a tab-separated text, one per line.
inline std::vector<QStringList> ReadTsv(const QString& path)
{
    QFile f(path);
    std::vector<QStringList> rows;
    if (f.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
            rows.push_back(line.split('\t'));
    return rows;
}

// The price rows every import script makes of its sample workbook.
inline std::vector<QStringList> SampleExpectation()
{
    return ReadTsv(QStringLiteral(VENDARO_SOURCE_DIR) + "/tests/data/import/sample_expected.tsv");
}

} // namespace vendaro::test
