// The template tool writes the same bytes for the same source: an upgrade compares the
// shipped templates with what it seeded, and a template written again must not look changed.
#include "testenv.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

std::map<QString, QByteArray> Written(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = vendaro::test::ReadFile(path);
    }
    return files;
}

} // namespace

TEST(TemplateTool, TwoRunsWriteTheSameBytes)
{
    // A journal with its copy and a document.
    const QStringList names{"book.xls", "print/schet.xls"};
    QTemporaryDir dir;
    std::map<QString, QByteArray> runs[2];
    for (int n = 0; n < 2; ++n) {
        const QString out = dir.filePath(QString::number(n));
        QProcess tool;
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(QStringLiteral(VENDARO_BINARY_DIR "/tools/mktemplates"), QStringList{out} + names);
        ASSERT_TRUE(tool.waitForFinished(120000));
        ASSERT_EQ(tool.exitCode(), 0);
        runs[n] = Written(out);
    }
    ASSERT_EQ(runs[0].size(), 3u);
    for (const auto& [name, bytes] : runs[0]) {
        ASSERT_TRUE(runs[1].count(name)) << name.toStdString();
        EXPECT_TRUE(bytes == runs[1].at(name)) << name.toStdString() << " differs between runs";
    }
    EXPECT_EQ(runs[0].size(), runs[1].size());
}
