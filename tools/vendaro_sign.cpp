// vendaro-sign: key pairs and signature files for the program's modules; the commands are
// in kUsage below (`vendaro-sign --help`).
#include "extensions/sigfile.h"
#include "platform/whole_file.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vendaro;

namespace {

// Returns 1 so that a command can report and end in one statement, `return Fail(...)`; main passes
// that value on as the exit status.
int Fail(const QString& text)
{
    std::fprintf(stderr, "vendaro-sign: %s\n", text.toLocal8Bit().constData());
    return 1;
}

// When the file can't be opened, *out keeps what it held. Keygen and Header count on this when
// they look at an output file that may not exist yet: their buffer simply stays empty.
bool ReadAll(const QString& path, QByteArray* out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *out = f.readAll();
    return true;
}

// Created with mode 0600 before a byte is written.
bool WriteSecret(const QString& path, const QByteArray& text)
{
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    // The mode given to open counts only for a file it creates. Hence the unlink before it, and
    // O_EXCL, which fails if the name has come back meanwhile, even as a symbolic link.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The umask can take bits away from the mode at open, so fchmod sets exactly 0600. A write
    // that stores fewer bytes than asked counts as a failure.
    bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    // close stands first in the condition so that the descriptor is released even when ok is
    // already false.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Returns an empty array for an unreadable file, for bad base64 and for a wrong length alike, so
// callers have one case to test.
QByteArray ReadSecret(const QString& path)
{
    QByteArray text;
    if (!ReadAll(path, &text))
        return QByteArray();
    // Decoding is strict, so the newline that Keygen puts after the key has to be trimmed first.
    const auto d = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return d && d.decoded.size() == sig::kSecretKeyBytes ? d.decoded : QByteArray();
}

// Takes the option and its value out of args, leaving the positional words: {S, M, --firm, X}
// gives X and leaves {S, M}.
QString Option(QStringList& args, const QString& name, const QString& fallback)
{
    const int at = int(args.indexOf(name));
    // An option that comes last, with no value, stays in args. `sign S M --firm` thus keeps three
    // words and ends at the usage message in Sign.
    if (at < 0 || at + 1 >= args.size())
        return fallback;
    const QString v = args.at(at + 1);
    args.remove(at, 2);
    return v;
}

int Keygen(QStringList args)
{
    const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;
    if (args.size() != 2)
        return Fail(QStringLiteral("keygen SECRET PUBLIC [--keep]"));
    QByteArray pk, sk;
    // With --keep but no SECRET yet, the else branch makes a new pair, so the same command line
    // serves the first run and later ones.
    if (keep && QFileInfo::exists(args[0])) {
        sk = ReadSecret(args[0]);
        pk = sig::PublicKeyOf(sk);
        if (pk.isEmpty())
            return Fail(QStringLiteral("%1 is no secret key").arg(args[0]));
    } else {
        if (!sig::MakeKeyPair(&pk, &sk))
            return Fail(QStringLiteral("no key pair could be made"));
        // The secret is written before PUBLIC, so if this fails PUBLIC still holds its former key.
        if (!WriteSecret(args[0], sk.toBase64() + '\n'))
            return Fail(QStringLiteral("cannot write %1").arg(args[0]));
    }
    const QByteArray current = [&] { QByteArray t; ReadAll(args[1], &t); return t; }();
    const QByteArray text = pk.toBase64() + ' ' + sig::KeyId(pk).toLatin1() + '\n';
    // A PUBLIC file that already holds this text is not touched and keeps its modification time.
    if (current != text && !WriteFileWhole(args[1], text))
        return Fail(QStringLiteral("cannot write %1").arg(args[1]));
    return 0;
}

int Sign(QStringList args)
{
    // Both options must be taken out before the count of positional words is checked.
    const QString signer = Option(args, QStringLiteral("--signer"), QStringLiteral("Vendaro"));
    const QString firm = Option(args, QStringLiteral("--firm"), QString());
    if (args.size() != 2)
        return Fail(QStringLiteral("sign SECRET MODULE [--signer NAME] [--firm FIRM]"));
    const QByteArray sk = ReadSecret(args[0]);
    if (sk.isEmpty())
        return Fail(QStringLiteral("%1 is no secret key").arg(args[0]));
    QByteArray module;
    if (!ReadAll(args[1], &module))
        return Fail(QStringLiteral("cannot read %1").arg(args[1]));
    // The order of the items is part of the signature text. The current date is among them, so
    // signing the same module on another day gives a different text.
    const QStringList items = {signer, firm, QDate::currentDate().toString(Qt::ISODate),
                               QFileInfo(args[1]).fileName(), QString::number(module.size()),
                               sig::KeyId(sig::PublicKeyOf(sk))};
    const QByteArray text = sig::SignatureText(module, items, sk);
    if (text.isEmpty())
        return Fail(QStringLiteral("the signer's texts may hold no double quote and no line break"));
    // The suffix follows the full file name, mod.so giving mod.so.sig, and Verify looks for the
    // same name.
    if (!WriteFileWhole(args[1] + ".sig", text))
        return Fail(QStringLiteral("cannot write %1.sig").arg(args[1]));
    return 0;
}

int Verify(const QStringList& args)
{
    if (args.size() != 2)
        return Fail(QStringLiteral("verify PUBLIC MODULE"));
    QByteArray keys, module, text;
    if (!ReadAll(args[0], &keys) || !ReadAll(args[1], &module) ||
        !sig::ReadSignatureFile(args[1] + ".sig", &text))
        return Fail(QStringLiteral("cannot read the key, the module or its .sig"));
    // The whole parsed list goes to the check, whereas Header insists on exactly one key.
    if (!sig::Verify(module, text, sig::ParseKeyList(keys)))
        return Fail(QStringLiteral("%1: the signature does not hold").arg(args[1]));
    std::printf("%s: signed\n", QFile::encodeName(args[1]).constData());
    return 0;
}

int Header(const QStringList& args)
{
    if (args.size() != 2)
        return Fail(QStringLiteral("header PUBLIC HEADER"));
    QByteArray text;
    if (!ReadAll(args[0], &text))
        return Fail(QStringLiteral("cannot read %1").arg(args[0]));
    const auto keys = sig::ParseKeyList(text);
    if (keys.size() != 1)
        return Fail(QStringLiteral("%1 holds no single public key").arg(args[0]));
    // Base64 has only letters, digits, +, / and =, so the key needs no escaping inside the string
    // literal.
    const QByteArray header = "#pragma once\n// Generated by vendaro-sign: the module key built into the program.\n"
                              "#define VENDARO_BUILTIN_MODULE_KEY \"" + keys[0].toBase64() + "\"\n";
    QByteArray current;
    ReadAll(args[1], &current);
    // Rewriting an identical header would renew its time and make a build that compares times
    // recompile whatever includes it.
    if (current != header && !WriteFileWhole(args[1], header))
        return Fail(QStringLiteral("cannot write %1").arg(args[1]));
    return 0;
}

} // namespace

const char kUsage[] =
    "usage: vendaro-sign COMMAND ...\n"
    "  keygen SECRET PUBLIC [--keep]   a new key pair (the secret file mode 0600); with --keep\n"
    "                                  an existing secret is kept and only its public key written\n"
    "  sign SECRET MODULE [--signer NAME] [--firm FIRM]\n"
    "                                  writes MODULE.sig\n"
    "  verify PUBLIC MODULE            exit status 0 when MODULE.sig holds\n"
    "  header PUBLIC HEADER            the program's built-in key as a C++ header\n";

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    // Taking the command off leaves only its own words, which is why the commands compare
    // args.size() with 2.
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == QLatin1String("keygen"))
        return Keygen(args);
    if (command == QLatin1String("sign"))
        return Sign(args);
    if (command == QLatin1String("verify"))
        return Verify(args);
    if (command == QLatin1String("header"))
        return Header(args);
    return Fail(QStringLiteral("unknown command %1").arg(command));
}
