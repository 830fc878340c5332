// Module signatures: the items of a .sig, good and forged signature files, the key files, and
// the private copy that is verified and run.
#include "module_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace vendaro;
using namespace vendaro::test;

namespace {

struct SignatureTest : FrameFixture {
    QString module;
    QByteArray bytes = QByteArray("print('module');\n") + QByteArray(3000, '\x7f');
    void SetUp() override
    {
        FrameFixture::SetUp();
        program.state<SignatureState>().keyFiles = QStringList();
        module = folder.file(paths::kModulesKelvo + "m.kvs");
        ASSERT_TRUE(WriteFile(module, bytes));
    }
};

} // namespace

TEST(SignatureItems, ReadAsTheInputStatementReadsThem)
{
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"  a , b\r\nc\n", {"a", "b", "c"}},
        {"\"x, y\",\"z\"\r\n\"q\"", {"x, y", "z", "q"}},
        {"\"quoted\" tail,next", {"quoted", "next"}},
        {"a,,b", {"a", "", "b"}},
        {"\"open", {"open"}},
        {"", {}},
        {"Подписал,Фирма", {"Подписал", "Фирма"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sig::ReadItems(QByteArray(c.text)), c.items);
    }
}

TEST_F(SignatureTest, GoodAndForgedSignatureFiles)
{
    const QByteArray buildKey = BuildSecretKey();
    ASSERT_EQ(buildKey.size(), sig::kSecretKeyBytes);
    QByteArray otherPublic, otherSecret;
    ASSERT_TRUE(sig::MakeKeyPair(&otherPublic, &otherSecret));
    const QStringList items = SignerItems("m.kvs");
    const QByteArray good = sig::SignatureText(bytes, items, buildKey);
    const QStringList goodItems = sig::ReadItems(good);
    ASSERT_EQ(goodItems.size(), 7);
    const QString signature = goodItems[6];
    auto join = [](const QStringList& list) {
        QStringList quoted;
        for (const QString& s : list)
            quoted << '"' + s + '"';
        return quoted.join(',').toUtf8();
    };
    QStringList otherSigner = items;
    otherSigner[0] = "Другой";
    QString flipped = signature;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    // Line ends after the seventh item add empty items, which are ignored.
    auto padded = [](const QByteArray& text, qint64 size) {
        return text + QByteArray(size - text.size(), '\n');
    };
    QByteArray wrongLength = QByteArray::fromBase64(signature.toLatin1());
    wrongLength.chop(1);

    const struct {
        const char* what;
        std::optional<QByteArray> sigText; // nothing: no .sig at all
        QByteArray moduleBytes;
        bool trusted;
    } cases[] = {
        {"good", good, bytes, true},
        {"good, more items after the seventh", good.trimmed() + ",extra\r\n", bytes, true},
        {"good, unquoted items", (items.join(',') + "\n" + signature).toUtf8(), bytes, true},
        {"missing .sig", std::nullopt, bytes, false},
        {"empty .sig", QByteArray(), bytes, false},
        {"six items only", join(items), bytes, false},
        {"three items", "a,b," + signature.toLatin1(), bytes, false},
        {"old 17-character code", join(items + QStringList{"ABCDE-FGHIJ-KLMNO"}), bytes, false},
        {"signature one byte short", join(items + QStringList{QString::fromLatin1(wrongLength.toBase64())}), bytes, false},
        {"signature not base64", join(items + QStringList{"!!!" + signature.mid(3)}), bytes, false},
        {"one character of the signature changed", join(items + QStringList{flipped}), bytes, false},
        {"signed by another key", sig::SignatureText(bytes, items, otherSecret), bytes, false},
        {"for other bytes", good, bytes + " ", false},
        {"for an empty module", good, QByteArray(), false},
        {"signer's items changed", join(otherSigner + QStringList{signature}), bytes, false},
        {"good, padded to 64 KiB", padded(good, sig::kMaxSignatureFileBytes), bytes, true},
        {"good, one byte over 64 KiB", padded(good, sig::kMaxSignatureFileBytes + 1), bytes, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(module, c.moduleBytes));
        QFile::remove(module + ".sig");
        if (c.sigText) {
            ASSERT_TRUE(WriteFile(module + ".sig", *c.sigText));
        }
        EXPECT_EQ(CheckSignature(module), c.trusted);
        const VerifiedCopy copy = CopyAndVerify(module);
        ASSERT_FALSE(copy.path.isEmpty()) << copy.error.toStdString();
        EXPECT_EQ(copy.trusted, c.trusted);
    }
    EXPECT_FALSE(CheckSignature(folder.file("baza/none.kvs")));
}

TEST_F(SignatureTest, ShopKeysComeFromKeyFilesOutsideTheDataFolder)
{
    QByteArray shopPublic, shopSecret;
    ASSERT_TRUE(sig::MakeKeyPair(&shopPublic, &shopSecret));
    ASSERT_TRUE(SignFile(module, shopSecret));
    EXPECT_FALSE(CheckSignature(module));

    QTemporaryDir etc;
    const QByteArray list = "# keys of the shop\n\n" + shopPublic.toBase64() + " shop key\nnot-a-key\n";
    const QString outside = etc.filePath("module-keys");
    const QString inside = folder.file("baza/module-keys");
    ASSERT_TRUE(WriteFile(outside, list));
    ASSERT_TRUE(WriteFile(inside, list));

    // Any module could write into the data folder: a key file there counts for nothing.
    program.state<SignatureState>().keyFiles = QStringList{inside};
    EXPECT_FALSE(CheckSignature(module));
    program.state<SignatureState>().keyFiles = QStringList{folder.file("missing"), outside};
    EXPECT_TRUE(CheckSignature(module));

    // The built-in key alone no longer signs what the build signed once it is left out.
    ASSERT_TRUE(SignFile(module));
    EXPECT_TRUE(CheckSignature(module));
    program.state<SignatureState>().builtInKey = false;
    EXPECT_FALSE(CheckSignature(module));
}

TEST_F(SignatureTest, TheCopyLiesInAPrivateFolderAndHoldsTheModulesBytes)
{
    ASSERT_TRUE(SignFile(module));
    const VerifiedCopy a = CopyAndVerify(module);
    const VerifiedCopy b = CopyAndVerify(module);
    ASSERT_FALSE(a.path.isEmpty());
    EXPECT_TRUE(a.trusted);
    EXPECT_NE(a.path, b.path);
    EXPECT_EQ(QFileInfo(a.path).fileName(), QString("m.kvs"));
    EXPECT_EQ(ReadFile(a.path), bytes);
    EXPECT_FALSE(a.path.startsWith(folder.path()));
    for (const QString& dir : {PrivateModuleRoot(), QFileInfo(a.path).path()}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir.toStdString();
    }
    // Changing the module afterwards changes neither the copy nor its verdict.
    ASSERT_TRUE(WriteFile(module, "evil"));
    EXPECT_EQ(ReadFile(a.path), bytes);
    EXPECT_FALSE(CopyAndVerify(module).trusted);
}

// A module that gives other bytes at each read (a FIFO fed by a writer) stands for a file
// replaced while it is being copied: the verdict is about the copy that runs, never about a
// later read of the module file.
TEST_F(SignatureTest, TheVerdictIsAboutTheCopyWhenTheModuleChangesBetweenReads)
{
    const QByteArray evil = QByteArray("print('evil');\n") + QByteArray(3000, '\x01');
    ASSERT_TRUE(SignFile(module));  // signs `bytes`
    const struct {
        QByteArray first, second;
        bool trusted;
    } cases[] = {{bytes, evil, true}, {evil, bytes, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(QFile::remove(module));
        ASSERT_EQ(::mkfifo(QFile::encodeName(module).constData(), 0600), 0);
        std::atomic<bool> stop{false};
        // A reader's closing of the FIFO tells that its read is over.
        const int closings = ::inotify_init1(IN_NONBLOCK);
        ASSERT_GE(closings, 0);
        ASSERT_GE(::inotify_add_watch(closings, QFile::encodeName(module).constData(),
                                      IN_CLOSE_NOWRITE), 0);
        // Each opening of the FIFO by a reader gets the next text, as long as the test runs.
        std::thread writer([&] {
            for (const QByteArray* text : {&c.first, &c.second}) {
                if (text == &c.second) {
                    // The next text waits until the first reader has closed.
                    bool closed = false;
                    while (!stop && !closed) {
                        pollfd p{closings, POLLIN, 0};
                        if (::poll(&p, 1, 5) > 0) {
                            char events[4096];
                            closed = ::read(closings, events, sizeof events) > 0;
                        }
                    }
                }
                int fd = -1;
                while (!stop && fd < 0) {
                    fd = ::open(QFile::encodeName(module).constData(), O_WRONLY | O_NONBLOCK);
                    if (fd < 0)
                        std::this_thread::yield();
                }
                if (fd < 0)
                    return;
                ::fcntl(fd, F_SETFL, 0);
                for (qsizetype done = 0; done < text->size();) {
                    const ssize_t n = ::write(fd, text->constData() + done, size_t(text->size() - done));
                    if (n <= 0)
                        break;
                    done += n;
                }
                ::close(fd);
            }
        });
        const VerifiedCopy copy = CopyAndVerify(module);
        stop = true;
        writer.join();
        ::close(closings);
        ASSERT_FALSE(copy.path.isEmpty()) << copy.error.toStdString();
        EXPECT_EQ(ReadFile(copy.path), c.first);
        EXPECT_EQ(copy.trusted, c.trusted) << "first read signed: " << (c.first == bytes);
    }
}

TEST(SignatureKeys, KeyListsAndKeyIds)
{
    QByteArray pk, sk;
    ASSERT_TRUE(sig::MakeKeyPair(&pk, &sk));
    EXPECT_EQ(sig::PublicKeyOf(sk), pk);
    EXPECT_EQ(sig::KeyId(pk).size(), 16);
    EXPECT_EQ(sig::ParseKeyList("#" + pk.toBase64() + "\n  " + pk.toBase64() + "  comment\n"
                                + "not-a-key\n" + pk.toBase64().left(20) + "\n"),
              QList<QByteArray>{pk});
    // A signer text that the file could not hold is refused.
    EXPECT_TRUE(sig::SignatureText("x", {"a\"b"}, sk).isEmpty());
    EXPECT_TRUE(sig::SignatureText("x", {"a\nb"}, sk).isEmpty());
}

// A signature file far larger than any signature is no signature and is not read: neither
// the program's two tests nor the signing tool's verify take it in.
TEST_F(SignatureTest, AHugeSignatureFileIsNoSignatureAndIsNotRead)
{
    ASSERT_TRUE(SignFile(module));
    const QString sigPath = module + ".sig";
    const QString keyFile = folder.file(QStringLiteral("module.pub"));
    ASSERT_TRUE(WriteFile(keyFile, sig::PublicKeyOf(BuildSecretKey()).toBase64() + "\n"));
    auto toolVerifies = [&] {
        QProcess tool;
        tool.start(QStringLiteral(VENDARO_BINARY_DIR "/vendaro-sign"),
                   {QStringLiteral("verify"), keyFile, module});
        EXPECT_TRUE(tool.waitForFinished(20000));
        return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    };
    EXPECT_TRUE(CheckSignature(module));
    EXPECT_TRUE(toolVerifies());

    // The good signature followed by 8 GiB of holes: reading it would take all the memory.
    QFile f(sigPath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(::ftruncate(f.handle(), off_t(8) << 30), 0);
    f.close();
    EXPECT_FALSE(CheckSignature(module));
    EXPECT_FALSE(CopyAndVerify(module).trusted);
    EXPECT_FALSE(toolVerifies());
}
