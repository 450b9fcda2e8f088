#include "core/UserFileLock.h"

#include "core/SystemError.h"
#include "core/UserFiles.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <thread>

namespace {

// A change holds the lock for a few milliseconds, so the wait polls often;
// QLockFile's own wait would first sleep 100 ms.
constexpr std::chrono::microseconds kLongestPoll{1000};

// QLockFile says only "permission error" or "unknown error" (a full disk); a
// small write beside the file meets the cause again.
QString CannotLockCause(const QString& filePath) {
    const int error = ProbeWriteInDirectory(QFileInfo(filePath).absolutePath(), 256);
    return error != 0 ? SystemErrorText(error) : Text(UiText::WriteRefused);
}

// QLockFile makes its file and then writes its process into it. A process
// killed in between leaves an empty file that names no one, which QLockFile
// would take for held until it is its stale time old; a live one fills it
// within microseconds.
constexpr std::chrono::milliseconds kEmptyLockAge{250};

bool IsLeftEmpty(const QString& lockPath) {
    const QFileInfo info(lockPath);
    return info.exists() && info.size() == 0 &&
           info.lastModified().msecsTo(QDateTime::currentDateTime()) > kEmptyLockAge.count();
}

} // namespace

UserFileLock::UserFileLock(const QString& filePath)
    : m_filePath(filePath), m_lock(filePath + QStringLiteral(".lock")) {
    // A lock whose process has ended is taken over at once (QLockFile checks
    // the process on this host). One from another host sharing the profile
    // cannot be checked; a change takes milliseconds, so after ten seconds it
    // is surely left over.
    m_lock.setStaleLockTime(std::chrono::seconds(10));
}

bool UserFileLock::Lock(QString* error, UiText frame) {
    const QDeadlineTimer deadline(kUserFileLockWait);
    for (;;) {
        if (m_lock.tryLock(0)) {
            return true;
        }
        switch (m_lock.error()) {
        case QLockFile::LockFailedError:
            if (IsLeftEmpty(m_lock.fileName()) && m_lock.removeStaleLockFile()) {
                continue;
            }
            break;
        case QLockFile::NoError:
        case QLockFile::PermissionError:
        case QLockFile::UnknownError:
            *error = Text(frame).arg(QDir::toNativeSeparators(m_filePath),
                                     CannotLockCause(m_filePath));
            return false;
        }
        if (deadline.hasExpired()) {
            *error = Text(UiText::FileInUse).arg(QDir::toNativeSeparators(m_filePath));
            return false;
        }
        // Two waiters polling in step would keep meeting each other.
        std::this_thread::sleep_for(std::chrono::microseconds(
            QRandomGenerator::global()->bounded(int(kLongestPoll.count())) + 100));
    }
}
