/*
 * Reads, checks and writes the signature text that accompanies a module, using libsodium's
 * detached signatures. The text holds the signer's items followed by the signature in Base64;
 * ReadItems takes it apart, and SignedMessage joins module and signer into the bytes that are
 * signed. SignatureText and Verify both build their message there, so any change to its layout
 * makes existing signatures fail. Functions that call libsodium go through Init first and report
 * failure by false or an empty result.
 */
#include "extensions/sigfile.h"

#include <QFile>
#include <QtEndian>
#include <sodium.h>

namespace vendaro::sig {

bool Init()
{
    // sodium_init gives 0 the first time, 1 when already done and -1 on failure. The static runs
    // it once, so a failure also holds for the rest of the run.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// False means that the file could not be opened or read. A file over the limit gives true with an
// empty text, which Verify then takes as unsigned.
bool ReadSignatureFile(const QString& path, QByteArray* text)
{
    text->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // What the size says and what a read gives are both bounded: a file that grows, or one
    // that is no plain file, never gets read whole.
    if (f.size() > kMaxSignatureFileBytes)
        return true;
    // The one byte beyond the limit shows that the file is too long even when its reported size
    // said otherwise.
    QByteArray bytes = f.read(kMaxSignatureFileBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return false;
    if (bytes.size() <= kMaxSignatureFileBytes)
        *text = std::move(bytes);
    return true;
}

// Splits at commas and line ends alike, so the text "a,b", c followed by a new line with "d" gives
// three items: a,b then c then d. Quotes protect commas, and a quote that never closes takes the
// rest of the text. Two separators in a row give an empty item, but one at the very end adds none.
QStringList ReadItems(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto atLineEnd = [&](qsizetype k) { return text[k] == '\r' || text[k] == '\n'; };
    // Past one separator: a comma, or a line end ("\r\n" counts once).
    auto skipSeparator = [&] {
        if (i >= n)
            return;
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            i += 2;
        else
            ++i;
    };
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text[i] == '"') {
            const qsizetype close = text.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            item = text.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            // Whatever stands between the closing quote and the separator is dropped.
            while (i < n && text[i] != ',' && !atLineEnd(i))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != ',' && !atLineEnd(i))
                ++i;
            item = text.mid(start, i - start);
            while (!item.isEmpty() && (item.back() == ' ' || item.back() == '\t'))
                item.chop(1);
        }
        items << item;
        skipSeparator();
    }
    return items;
}

namespace {
void AppendLength32(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}
} // namespace

// Each part is preceded by its length, big-endian, so that moving a character between neighbours
// changes the bytes: "ab","c" has the lengths 2 and 1, "a","bc" has 1 and 2. Missing signer items
// count as empty and surplus ones are left out, so the number of items is fixed.
QByteArray SignedMessage(const QByteArray& module, const QStringList& signer)
{
    static const QByteArray kDomain("Vendaro module signature 1\n");
    QList<QByteArray> items;
    qsizetype size = kDomain.size() + 8 + module.size();
    for (int k = 0; k < kSignerItems; ++k) {
        items << (k < signer.size() ? signer[k].toUtf8() : QByteArray());
        size += 4 + items.back().size();
    }
    QByteArray out;
    out.reserve(size);
    out.append(kDomain);
    char b[8];
    qToBigEndian(quint64(module.size()), b);
    out.append(b, 8);
    out.append(module);
    for (const QByteArray& item : items) {
        AppendLength32(out, quint32(item.size()));
        out.append(item);
    }
    return out;
}

bool Verify(const QByteArray& module, const QByteArray& sigText, const QList<QByteArray>& keys)
{
    if (!Init() || keys.isEmpty())
        return false;
    const QStringList items = ReadItems(sigText);
    // The signature stands right after the signer's items; whatever follows it is ignored.
    if (items.size() < kSignerItems + 1)
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(items[kSignerItems].toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // The old 17-character codes and anything else that is no signature read as unsigned.
    if (!decoded || decoded.decoded.size() != kSignatureBytes)
        return false;
    const QByteArray message = SignedMessage(module, items.mid(0, kSignerItems));
    // One matching key is enough. libsodium takes no key length and would read past a short key,
    // so keys of another size are skipped.
    for (const QByteArray& key : keys) {
        if (key.size() != kPublicKeyBytes)
            continue;
        if (crypto_sign_verify_detached(
                reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
                reinterpret_cast<const unsigned char*>(message.constData()),
                quint64(message.size()),
                reinterpret_cast<const unsigned char*>(key.constData())) == 0)
            return true;
    }
    return false;
}

QByteArray DecodePublicKey(const QString& text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kPublicKeyBytes)
        return QByteArray();
    return decoded.decoded;
}

// One key per line, with free text allowed after the first space. Blank lines, lines starting with
// "#" and lines that don't decode to a key of the right size are passed over without a report.
QList<QByteArray> ParseKeyList(const QByteArray& text)
{
    QList<QByteArray> keys;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype blank = line.indexOf(' ');
        const QByteArray key = DecodePublicKey(QString::fromLatin1(blank < 0 ? line : line.left(blank)));
        if (!key.isEmpty())
            keys << key;
    }
    return keys;
}

bool MakeKeyPair(QByteArray* publicKey, QByteArray* secretKey)
{
    if (!Init())
        return false;
    // libsodium writes straight into the buffers, so they need their full size before the call.
    publicKey->resize(kPublicKeyBytes);
    secretKey->resize(kSecretKeyBytes);
    return crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey->data()),
                               reinterpret_cast<unsigned char*>(secretKey->data())) == 0;
}

// An Ed25519 secret key in libsodium's form carries its public key, so this only takes it out.
QByteArray PublicKeyOf(const QByteArray& secretKey)
{
    if (!Init() || secretKey.size() != kSecretKeyBytes)
        return QByteArray();
    QByteArray pk(kPublicKeyBytes, '\0');
    if (crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(pk.data()),
                                     reinterpret_cast<const unsigned char*>(secretKey.constData())) != 0)
        return QByteArray();
    return pk;
}

// The first 8 bytes of the key's SHA-512 as 16 hex digits: a short label to tell keys apart, not a
// replacement for the key.
QString KeyId(const QByteArray& publicKey)
{
    if (!Init())
        return QString();
    unsigned char hash[crypto_hash_sha512_BYTES];
    crypto_hash_sha512(hash, reinterpret_cast<const unsigned char*>(publicKey.constData()),
                       quint64(publicKey.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(hash), 8).toHex());
}

QByteArray SignatureText(const QByteArray& module, const QStringList& signer,
                         const QByteArray& secretKey)
{
    if (!Init() || secretKey.size() != kSecretKeyBytes)
        return QByteArray();
    QStringList items = signer.mid(0, kSignerItems);
    while (items.size() < kSignerItems)
        items << QString();
    // ReadItems knows no escape for a quote: one inside an item would end it early, and Verify
    // would rebuild a different message. Line ends are refused as well, which keeps all signer
    // items on one line. Commas are fine inside the quotes.
    for (const QString& item : items) {
        if (item.contains('"') || item.contains('\r') || item.contains('\n'))
            return QByteArray();
    }
    // The signature covers the padded items, the same number that Verify reads back.
    const QByteArray message = SignedMessage(module, items);
    QByteArray signature(kSignatureBytes, '\0');
    if (crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()),
                             quint64(message.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData())) != 0)
        return QByteArray();
    QStringList quoted;
    for (const QString& item : items)
        quoted << '"' + item + '"';
    return (quoted.join(',') + "\r\n\"" + QString::fromLatin1(signature.toBase64()) + "\"\r\n").toUtf8();
}

} // namespace vendaro::sig
