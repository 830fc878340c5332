#pragma once
// The signature test of the modules and the private copies they run from. A module is
// trusted when its ".sig" verifies (sigfile.h) under one of the program's keys: the one built
// in and those listed in the key files outside the data folder. What runs is a copy made in
// a private folder (mode 0700) and verified there, never the file in the data folder, which
// could be changed between the test and the run.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vendaro {

// The key files read at each test, one base64 public key per line: the installed share
// folder's "vendaro/module-keys" and "/etc/vendaro/module-keys".
QStringList DefaultKeyFiles();

struct SignatureState {
    // A test puts its own list here; nothing: DefaultKeyFiles.
    std::optional<QStringList> keyFiles;
    // A test may leave the built-in key out.
    bool builtInKey = true;
    QString privateRoot; // made on first use, removed at exit
    int copies = 0;
    ~SignatureState();
};

// The built-in key, then the keys of the key files; a key file inside the data folder (which
// every module could write) is not read.
QList<QByteArray> TrustedKeys();

// True when the file and its ".sig" exist and the signature holds. Never throws.
bool CheckSignature(const QString& path);

// One module copied for a run.
struct VerifiedCopy {
    QString path;        // the copy, under the private folder; empty when the copy failed
    bool trusted = false;
    QString error;       // why no copy was made
};
// Copies `source` into a fresh folder of the private root under its own file name and tests
// the copy's bytes against `source`.sig.
VerifiedCopy CopyAndVerify(const QString& source);

// The private root of this run (mode 0700), made on first use; empty when it cannot be made.
QString PrivateModuleRoot();

} // namespace vendaro
