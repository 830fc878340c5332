/*
 * Decides whether a module's signature holds, and makes the private copy a module runs from.
 * CheckSignature tests the file where it lies, CopyAndVerify tests the copy it has just written;
 * both gather the keys afresh through TrustedKeys and leave the cryptography to sig::Verify. The
 * key settings, the private folder and the copy counter sit in one SignatureState held by the
 * program, whose destructor deletes the folder with the copies in it.
 */
#include "extensions/signature.h"

#include "extensions/sigfile.h"
#include "module_key.h"
#include "platform/run_folders.h"
#include "shell/files.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>

namespace vendaro {

namespace {

SignatureState& State() { return App().state<SignatureState>(); }

bool ReadAll(const QString& path, QByteArray* out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *out = f.readAll();
    // readAll returns what it got even when a read fails part way, so the error state decides. An
    // empty file gives true with no bytes.
    return f.error() == QFileDevice::NoError;
}

bool InsideDataFolder(const QString& path)
{
    // Canonical paths resolve links and "..", so a file is judged by where it really lies. A path
    // that does not exist gives an empty text and counts as outside.
    const QString data = QFileInfo(AppPath() + paths::kData).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    // The added slashes make whole folder names compare: "/a/data2/" does not start with
    // "/a/data/".
    return !data.isEmpty() && !file.isEmpty() && (file + '/').startsWith(data + '/');
}

} // namespace

SignatureState::~SignatureState()
{
    if (!privateRoot.isEmpty())
        QDir(privateRoot).removeRecursively();
}

QStringList DefaultKeyFiles()
{
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../share/vendaro/module-keys")),
            QStringLiteral("/etc/vendaro/module-keys")};
}

QList<QByteArray> TrustedKeys()
{
    QList<QByteArray> keys;
    if (State().builtInKey) {
        const QByteArray builtIn = sig::DecodePublicKey(QStringLiteral(VENDARO_BUILTIN_MODULE_KEY));
        if (!builtIn.isEmpty())
            keys << builtIn;
    }
    // An empty list set by a test still counts as set and reads no key file.
    const QStringList files = State().keyFiles.value_or(DefaultKeyFiles());
    for (const QString& file : files) {
        QByteArray text;
        if (InsideDataFolder(file) || !ReadAll(file, &text))
            continue;
        keys << sig::ParseKeyList(text);
    }
    return keys;
}

bool CheckSignature(const QString& path)
{
    QByteArray module, text;
    if (!QFileInfo(path).isFile() || !ReadAll(path, &module) ||
        !sig::ReadSignatureFile(path + ".sig", &text))
        return false;
    return sig::Verify(module, text, TrustedKeys());
}

QString PrivateModuleRoot()
{
    SignatureState& st = State();
    if (!st.privateRoot.isEmpty() && QFileInfo(st.privateRoot).isDir())
        return st.privateRoot;
    // Named after this process, so that a later start removes it when the program is killed.
    st.privateRoot = MakeRunFolder(kModulesFolderKind);
    return st.privateRoot;
}

VerifiedCopy CopyAndVerify(const QString& source)
{
    VerifiedCopy out;
    const QString root = PrivateModuleRoot();
    if (root.isEmpty()) {
        out.error = QStringLiteral("Не удалось создать личную папку модулей в %1").arg(QDir::tempPath());
        return out;
    }
    // A fresh folder for each run: a library loaded earlier keeps its file and its name.
    const QString folder = root + QStringLiteral("/%1").arg(++State().copies);
    // mkdir fails on an existing folder, so success means a new one. The counter has moved on
    // already, so a failed try does not use its number again.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
        out.error = QStringLiteral("Не удалось создать папку %1").arg(folder);
        return out;
    }
    QByteArray bytes;
    if (!ReadAll(source, &bytes)) {
        out.error = QStringLiteral("Не удалось прочитать %1").arg(source);
        return out;
    }
    const QString copy = folder + '/' + QFileInfo(source).fileName();
    {
        QFile f(copy);
        // NewOnly refuses an existing file, and flush empties QFile's buffer before the copy is
        // opened again for reading.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(bytes) != bytes.size() ||
            !f.flush()) {
            out.error = QStringLiteral("Не удалось скопировать %1 в %2").arg(source, folder);
            f.close();
            QFile::remove(copy);
            return out;
        }
    }
    bytes.clear();
    // The test reads the copy back: the bytes tested are the bytes that will run.
    QByteArray copied;
    if (!ReadAll(copy, &copied)) {
        out.error = QStringLiteral("Копия модуля %1 не читается").arg(source);
        QFile::remove(copy);
        return out;
    }
    QByteArray text;
    // A signature that does not hold still returns the path and no error, so the caller must look
    // at trusted as well.
    out.trusted = sig::ReadSignatureFile(source + ".sig", &text) && sig::Verify(copied, text, TrustedKeys());
    out.path = copy;
    return out;
}

} // namespace vendaro
