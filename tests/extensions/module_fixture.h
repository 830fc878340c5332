#pragma once
// A main window with the module and check tabs in a fresh application folder, signing with
// the build's key, and no key files of the machine.
#include "../shell/test_main_window_fixture.h"
#include "extensions/check.h"
#include "extensions/modules.h"
#include "extensions/register.h"
#include "extensions/sigfile.h"
#include "extensions/signature.h"
#include "shell/paths.h"

#include <QFile>
#include <QRadioButton>
#include <QTreeWidget>

namespace vendaro::test {

// The build's secret key, which the program trusts as its built-in key.
inline QByteArray BuildSecretKey()
{
    const QByteArray text = ReadFile(QStringLiteral(VENDARO_MODULE_SECRET)).trimmed();
    return QByteArray::fromBase64(text);
}

inline QStringList SignerItems(const QString& file)
{
    return {QStringLiteral("Тест"), QStringLiteral("Фирма"), QStringLiteral("2026-12-31"), file,
            QStringLiteral("0"), QStringLiteral("id")};
}

// Writes `path`.sig for the file's present bytes.
inline bool SignFile(const QString& path, const QByteArray& secretKey = BuildSecretKey())
{
    const QByteArray text = sig::SignatureText(ReadFile(path), SignerItems(QFileInfo(path).fileName()), secretKey);
    return !text.isEmpty() && WriteFile(path + ".sig", text);
}

struct ModuleFixture : FrameFixture {
    void SetUp() override
    {
        FrameFixture::SetUp();
        program.state<SignatureState>().keyFiles = QStringList();
        BuildModuleTab(*main);
        BuildControlTab(*main);
        program.hooks.LoadModuleTree = [] { LoadModuleTree(); };
        program.hooks.ShowControlList = [] { ShowControlList(); };
    }

    QString modulePath(ModuleKind kind, const QString& file) const
    {
        for (const ModuleGroup& g : ModuleGroups())
            if (g.kind == kind)
                return folder.file(g.folder + file);
        return QString();
    }
    static const ModuleGroup& group(ModuleKind kind)
    {
        for (const ModuleGroup& g : ModuleGroups())
            if (g.kind == kind)
                return g;
        return ModuleGroups()[0];
    }
    // A macro module written (and signed when asked).
    QString writeMacro(const QString& file, const QString& source, bool sign)
    {
        const QString path = modulePath(ModuleKind::Macro, file);
        EXPECT_TRUE(WriteFile(path, source.toUtf8()));
        QFile::remove(path + ".sig");
        if (sign) {
            EXPECT_TRUE(SignFile(path));
        }
        return path;
    }
    void setLevel(bool signedOnly)
    {
        main->Option9->setChecked(signedOnly);
        main->Option10->setChecked(!signedOnly);
    }
};

} // namespace vendaro::test
