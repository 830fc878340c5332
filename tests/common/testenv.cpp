/*
 * Gives the tests their shared means: writing and copying files, sending mouse, key and wheel
 * input to widgets, and talking to a second process. TempAppFolder and FullDisk work by scope: the
 * constructor changes state that belongs to the whole process (environment variables, a mount or a
 * file-size limit) and the destructor puts it back, so objects of one kind have to end in the
 * reverse order of their making. The helpers report trouble through their return values rather
 * than through test assertions, so the caller has to check them.
 */
#include "testenv.h"

#include "platform/settings_store.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTabWidget>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdlib>
#include <sys/mount.h>
#include <sys/resource.h>

namespace vendaro::test {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // WriteOnly truncates, so an existing file is replaced and not added to.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool Click(QWidget* widget, QPoint at)
{
    // Visibility is tested first because the wait for exposure can last seconds; a widget on a tab
    // page at the back is refused here although its window is exposed.
    if (!widget->isVisible() || !QTest::qWaitForWindowExposed(widget->window()))
        return false;
    // QPoint(0, 0) is the null point, which QTest reads as the middle of the widget.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool ClickTab(QTabWidget* tabs, int index)
{
    QTabBar* row = tabs->tabBar();
    if (!Click(row, row->tabRect(index).center()))
        return false;
    QApplication::processEvents();
    // The tab widget is asked, not the click: a disabled tab takes the click without becoming
    // current and gives false.
    return tabs->currentIndex() == index;
}

QStringList ComboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

bool WriteScript(const QString& path, const QByteArray& body)
{
    // The execute right comes after the write, and setPermissions replaces the whole set, so group
    // and others get no rights.
    return WriteFile(path, "#!/bin/sh\n" + body) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool copyTree(const QString& from, const QString& to)
{
    QDir src(from);
    // Without the exists() test a missing source would iterate over nothing and pass for a copied
    // empty folder.
    if (!src.exists() || !QDir().mkpath(to))
        return false;
    // Hidden is needed for names with a leading dot, such as .config.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // With `from` "/a" and p "/a/x/y.txt" this is "x/y.txt", which lands in `to`/x/y.txt.
        const QString rel = src.relativeFilePath(p);
        const QString target = to + "/" + rel;
        if (QFileInfo(p).isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else {
            QDir().mkpath(QFileInfo(target).path());
            // QFile::copy does not overwrite, so a file of that name already in `to` ends the copy
            // with false.
            if (!QFile::copy(p, target))
                return false;
        }
    }
    return true;
}

bool FullDisk::MountSmall(const QString& folder, qint64 room)
{
    // What the folder holds goes back in after the mount: the old files stand on the full disk.
    QTemporaryDir staging;
    qint64 held = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // A tmpfs stores whole pages, so each size is rounded up to 4096: 1 byte counts as 4096,
        // 4097 bytes as 8192, an empty file as 0.
        held += (it.fileInfo().size() + 4095) / 4096 * 4096;
    }
    if (!staging.isValid() || !copyTree(folder, staging.path()))
        return false;
    const QByteArray options = "size=" + QByteArray::number(held + room) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        return false;
    if (!copyTree(staging.path(), folder)) {
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        // The mount is off again by now, so the folder shows its own files and the caller can fall
        // back to the size limit.
        return false;
    }
    return true;
}

FullDisk::FullDisk(const QString& folder, qint64 room) : folder_(folder)
{
    mounted_ = MountSmall(folder, room);
    if (mounted_)
        return;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    oldLimit_ = limit.rlim_cur;
    // Only the soft limit goes down; the hard one stays, so the destructor can raise the soft
    // limit again without privileges.
    limit.rlim_cur = rlim_t(room);
    // Must precede the new limit: the default action of SIGXFSZ ends the process, while with the
    // signal ignored the write just fails.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limited_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FullDisk::~FullDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    if (limited_) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(oldLimit_);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The handler returns only after the limit is raised, so no write in between can raise the
        // signal.
        std::signal(SIGXFSZ, oldHandler_);
    }
}

TempAppFolder::TempAppFolder(bool seed)
{
    oldHome_ = qgetenv("VENDARO_HOME");
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    if (seed)
        copyTree(QStringLiteral(VENDARO_SEED_DIR), dir_.path() + "/baza");
    QDir().mkpath(dir_.path() + "/.config");
    qputenv("VENDARO_HOME", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/.config").toUtf8());
}

TempAppFolder::~TempAppFolder()
{
    // The variables are put back before dir_, a member, deletes the folder, so they do not name a
    // folder that is gone.
    qputenv("VENDARO_HOME", oldHome_);
    qputenv("XDG_CONFIG_HOME", oldConfig_);
}

QString TempAppFolder::path() const { return dir_.path() + "/"; }
QString TempAppFolder::configHome() const { return dir_.path() + "/.config"; }

QString screenshotPath(const QString& name)
{
    const QString dir = QStringLiteral(VENDARO_BINARY_DIR) + "/screens";
    QDir().mkpath(dir);
    return dir + "/" + name + ".png";
}

void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        const QString one(ch);
        // Qt's key codes for ASCII letters and digits equal the upper-case character: "a" gives
        // 0x41, Key_A. Everything else, Cyrillic and spaces included, goes as Key_unknown with its
        // text.
        const Qt::Key key = ch.isLetterOrNumber() && ch.unicode() < 128 ? Qt::Key(ch.toUpper().unicode())
                                                                        : Qt::Key_unknown;
        const Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, widget, key, one, mods);
    }
}

void SendWheel(QWidget* widget, const QPointF& at, int delta, Qt::KeyboardModifiers modifiers,
               Qt::MouseButtons buttons)
{
    QWheelEvent e(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), buttons, modifiers,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    // notify() is called directly because sendEvent() would clear the spontaneous flag just set.
    qApp->notify(widget, &e);
}

bool PassesUnderLocale(const QString& filter, const QString& locale, QString* output)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filter});
    const bool finished = child.waitForFinished(60000);
    const QString out = QString::fromUtf8(child.readAll());
    if (output)
        *output = out;
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
           out.contains(QStringLiteral("[  PASSED  ]")) && !out.contains(QStringLiteral("[  FAILED  ]"));
}

QString AskMailbox(QProcess& program, const QString& command, int timeoutMs)
{
    const QString app = QStringLiteral("Vendaro"), dde = QStringLiteral("DDE");
    const QString inKey = QStringLiteral("InDDE"), outKey = QStringLiteral("OutDDE");
    QElapsedTimer clock;
    clock.start();
    SaveSetting(app, dde, inKey, command);
    while (clock.elapsed() < timeoutMs && program.state() == QProcess::Running) {
        // Waiting also runs the event loop, through which QProcess learns that the program has
        // ended.
        QTest::qWait(10);
        const QString in = GetSetting(app, dde, inKey), out = GetSetting(app, dde, outKey);
        if (in.isEmpty() && !out.isEmpty())
            return out;
        // Both slots empty means the command was cleared without an answer, as at start-up, so it
        // is written again.
        if (in.isEmpty())
            SaveSetting(app, dde, inKey, command);
    }
    return QString();
}

} // namespace vendaro::test
