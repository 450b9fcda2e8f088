// Changes one of the user's files through the program's own functions while
// the disk is full, a file size limit holds or the profile is read-only, and
// prints what came of it. Runs as a child of the tests, so that the fault
// never reaches them or the host.
//
// Usage: user_files_driver FAULT OPERATION [ARGUMENT]
//   FAULT:     none | full:N (a tmpfs with N free blocks over the profile
//              directory) | read-only (the same tmpfs, remounted read-only) |
//              fsize:N (RLIMIT_FSIZE of N bytes)
//   OPERATION: save LINE | delete LINE | custom | settings | page |
//              churn ID COUNT (COUNT saves of new colours and COUNT deletes of
//              the colours listed for ID, interleaved) | hold-lock
// USERPROFILE names the profile directory; XDG_CONFIG_HOME and XDG_RUNTIME_DIR
// are expected inside it, so that the fault covers them too. TINTEL_ENGLISH=1
// asks for the English texts. Output: the status, then the message, one line
// each. Exit code 3: the fault could not be set up (no mount namespace).

#include "core/CustomColors.h"
#include "core/Language.h"
#include "core/SavedColors.h"
#include "core/SavedColorsPage.h"
#include "core/SettingsStore.h"
#include "core/UserFileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kCannotSetUp = 3;
constexpr qint64 kTmpfsSize = 64 * 1024;

using Snapshot = QMap<QString, QByteArray>; // path below the directory -> bytes

Snapshot TakeSnapshot(const QString& directory) {
    Snapshot files;
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            files.insert(QDir(directory).relativeFilePath(path), file.readAll());
        }
    }
    return files;
}

bool PutSnapshot(const QString& directory, const Snapshot& files) {
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = directory + u'/' + it.key();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(it.value()) != it.value().size()) {
            return false;
        }
    }
    return true;
}

void RemoveEverythingIn(const QString& directory) {
    const QStringList entries =
        QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QString path = directory + u'/' + entry;
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
            QDir(path).removeRecursively();
        } else {
            QFile::remove(path);
        }
    }
}

// Fills the file system up, then gives back `freeBlocks` blocks of 4 KiB.
bool FillUp(const QString& directory, int freeBlocks) {
    const QByteArray path = QFile::encodeName(directory + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const QByteArray block(4096, 'x');
    off_t size = 0;
    for (;;) {
        const ssize_t written = ::write(fd, block.constData(), size_t(block.size()));
        if (written <= 0) {
            break;
        }
        size += written;
    }
    const bool full = errno == ENOSPC;
    const bool trimmed = ::ftruncate(fd, std::max<off_t>(0, size - off_t(freeBlocks) * 4096)) == 0;
    ::close(fd);
    return full && trimmed;
}

// A tmpfs of its own over the profile directory, in a mount namespace of its
// own: the files are carried over, and carried back once the operation is done.
class SmallDisk {
public:
    explicit SmallDisk(const QString& directory) : m_directory(directory) {}

    bool Mount(int freeBlocks, bool readOnly) {
        m_before = TakeSnapshot(m_directory);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            std::fprintf(stderr, "no mount namespace: %s\n", std::strerror(errno));
            return false;
        }
        const QByteArray target = QFile::encodeName(m_directory);
        const QByteArray options = "size=" + QByteArray::number(kTmpfsSize) + ",mode=0700";
        if (::mount("tintel-test", target.constData(), "tmpfs", 0, options.constData()) != 0) {
            std::fprintf(stderr, "no tmpfs: %s\n", std::strerror(errno));
            return false;
        }
        m_mounted = true;
        // The files first, as the user had them, then the filler.
        if (!PutSnapshot(m_directory, m_before)) {
            return false;
        }
        if (readOnly) {
            return ::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                           nullptr) == 0;
        }
        return FillUp(m_directory, freeBlocks);
    }

    // The files as the operation left them go back to the real directory.
    bool Unmount() {
        if (!m_mounted) {
            return true;
        }
        Snapshot after = TakeSnapshot(m_directory);
        after.remove(QStringLiteral("filler"));
        if (::umount2(QFile::encodeName(m_directory).constData(), MNT_DETACH) != 0) {
            return false;
        }
        m_mounted = false;
        RemoveEverythingIn(m_directory);
        return PutSnapshot(m_directory, after);
    }

private:
    QString m_directory;
    Snapshot m_before;
    bool m_mounted = false;
};

void Report(const char* status, const QString& message = {}) {
    std::printf("%s\n%s\n", status, message.toUtf8().constData());
    std::fflush(stdout);
}

void Save(const QString& line) {
    const SaveResult result = SaveColorLine(line);
    Report(result.status == SaveResult::Saved           ? "saved"
           : result.status == SaveResult::AlreadyListed ? "already listed"
                                                        : "failed",
           result.error);
}

void Delete(const QString& line) {
    const DeleteResult result = DeleteColorLine(line);
    Report(result.status == DeleteResult::Reopen         ? "reopen"
           : result.status == DeleteResult::ListNowEmpty ? "list now empty"
                                                         : "failed",
           result.error);
}

void WriteCustom() {
    CustomColorBlock block = DefaultCustomColorBlock();
    for (auto& byte : block) {
        byte = quint8(255 - byte);
    }
    QString error;
    Report(WriteCustomColorBlock(block, &error) ? "written" : "failed", error);
}

// What the main window stores when it unloads.
void StoreAtExit() {
    const QString error = StoreSettings({{SettingKey::format, QStringLiteral("3")},
                                         {SettingKey::r, QStringLiteral("18")},
                                         {SettingKey::g, QStringLiteral("52")},
                                         {SettingKey::b, QStringLiteral("86")},
                                         {SettingKey::tintelleft, QStringLiteral("1200")},
                                         {SettingKey::tinteltop, QStringLiteral("900")}});
    Report(error.isEmpty() ? "stored" : "failed", error);
}

void BuildPage() {
    const SavedColorsPageResult page = BuildSavedColorsPageFile();
    Report(page.status == SavedColorsPageResult::Written ? "written"
           : page.status == SavedColorsPageResult::NoList ? "no list"
                                                          : "failed",
           page.error);
}

// The colours process `id` saves, and those it deletes: apart for each process.
QString ChurnColor(int id, bool saved, int n) {
    return QStringLiteral("#%1%2%3")
        .arg(id, 2, 16, QLatin1Char('0'))
        .arg(saved ? 0xA : 0xD, 1, 16)
        .arg(n, 3, 16, QLatin1Char('0'))
        .toUpper();
}

// Clicks come some time apart, in which the other process gets its turn; a
// change right after the last never lets it in, as a lock file is no queue.
void PauseLikeAUser() {
    std::this_thread::sleep_for(
        std::chrono::microseconds(QRandomGenerator::global()->bounded(1000)));
}

int Churn(int id, int count) {
    int failures = 0;
    for (int n = 0; n < count; ++n) {
        PauseLikeAUser();
        const SaveResult saved = SaveColorLine(ChurnColor(id, true, n));
        if (saved.status != SaveResult::Saved) {
            std::fprintf(stderr, "save %d: %s\n", n, qPrintable(saved.error));
            ++failures;
        }
        PauseLikeAUser();
        const DeleteResult deleted = DeleteColorLine(ChurnColor(id, false, n));
        if (deleted.status != DeleteResult::Reopen) {
            std::fprintf(stderr, "delete %d: %s\n", n, qPrintable(deleted.error));
            ++failures;
        }
    }
    Report(failures == 0 ? "done" : "failed", QString::number(failures));
    return 0;
}

[[noreturn]] void HoldLock() {
    UserFileLock lock(SavedColorsFile());
    QString error;
    Report(lock.Lock(&error) ? "locked" : "failed", error);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

int RunOperation(const QStringList& arguments) {
    const QString operation = arguments.value(2);
    const QString argument = arguments.value(3);
    if (operation == u"save") {
        Save(argument);
    } else if (operation == u"delete") {
        Delete(argument);
    } else if (operation == u"custom") {
        WriteCustom();
    } else if (operation == u"settings") {
        StoreAtExit();
    } else if (operation == u"page") {
        BuildPage();
    } else if (operation == u"churn") {
        return Churn(argument.toInt(), arguments.value(4).toInt());
    } else if (operation == u"hold-lock") {
        HoldLock();
    } else {
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        return 2;
    }
    UseEnglish = qEnvironmentVariable("TINTEL_ENGLISH") == u"1";
    const QString fault = arguments[1];
    SmallDisk disk(qEnvironmentVariable("USERPROFILE"));
    if (fault.startsWith(u"full:") || fault == u"read-only") {
        if (!disk.Mount(fault.mid(5).toInt(), fault == u"read-only")) {
            return kCannotSetUp;
        }
    } else if (fault.startsWith(u"fsize:")) {
        // A write past the limit then fails with EFBIG instead of killing us.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = fault.mid(6).toULongLong();
        const rlimit fileSize{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
            return kCannotSetUp;
        }
    }
    const int code = RunOperation(arguments);
    if (!disk.Unmount()) {
        std::fprintf(stderr, "cannot carry the files back: %s\n", std::strerror(errno));
        return 1;
    }
    return code;
}
