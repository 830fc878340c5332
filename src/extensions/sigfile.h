#pragma once
// Module signature files. A module "x" is signed by "x.sig", a text file of items (separated
// by commas or line ends, leading blanks skipped, quoted items taken without their quotes):
// six items of the signer's own (name, firm, date, file, size, key id), then the signature,
// base64 of an Ed25519 signature over the module's bytes and those six items.
//
// Plain Qt Core and libsodium only: the signing tool compiles this file as well.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vendaro::sig {

inline constexpr int kSignerItems = 6;
inline constexpr int kPublicKeyBytes = 32;
inline constexpr int kSecretKeyBytes = 64;
inline constexpr int kSignatureBytes = 64;
// A signature file is well under 1 KiB; a larger one is no signature and is not read.
inline constexpr qint64 kMaxSignatureFileBytes = 64 * 1024;

// False when libsodium cannot start; nothing then verifies.
bool Init();

// The text of a signature file. False when it cannot be opened; a file larger than
// kMaxSignatureFileBytes gives true and the empty text, no signature, without being read.
bool ReadSignatureFile(const QString& path, QByteArray* text);

// The items of a signature file, in order.
QStringList ReadItems(const QByteArray& text);

// The bytes a signature covers: the module's bytes and the signer's six items, each with
// its length in front, so that no two inputs give the same message.
QByteArray SignedMessage(const QByteArray& module, const QStringList& signer);

// True when the signature file holds at least seven items, the seventh decodes to a
// signature of the right length and one of the keys verifies it over the module's bytes and
// the first six items.
bool Verify(const QByteArray& module, const QByteArray& sigText, const QList<QByteArray>& keys);

// A key in its text form (base64 of the 32 bytes), or empty when the text is no key.
QByteArray DecodePublicKey(const QString& text);
// The keys of a key list: one base64 key per line, anything after it on the line and lines
// starting with "#" ignored.
QList<QByteArray> ParseKeyList(const QByteArray& text);

// ---- signing (the tool and the tests) ----
bool MakeKeyPair(QByteArray* publicKey, QByteArray* secretKey);
QByteArray PublicKeyOf(const QByteArray& secretKey);
// A short text naming a key: the first eight bytes of its SHA-512 in hex.
QString KeyId(const QByteArray& publicKey);
// The text of a signature file for the module's bytes; empty when an item cannot be written
// (it holds a double quote or a line break) or the key is no secret key.
QByteArray SignatureText(const QByteArray& module, const QStringList& signer,
                         const QByteArray& secretKey);

} // namespace vendaro::sig
