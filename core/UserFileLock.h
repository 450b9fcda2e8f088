#pragma once

#include "core/Language.h"

#include <QLockFile>
#include <QString>

#include <chrono>

/// How long a change of a user's file waits for another Tintel to finish its own.
inline constexpr std::chrono::milliseconds kUserFileLockWait{1000};

/// The lock file beside a user's file ("SavedColors.ini.lock"), held while the
/// file is read, changed and written back, so that two Tintel processes never
/// interleave their changes and none of them is lost. A lock left behind by a
/// process that has ended is taken over at once; released when destroyed.
class UserFileLock {
public:
    explicit UserFileLock(const QString& filePath);

    /// Waits up to kUserFileLockWait. On failure *error says why, for the
    /// user, and nothing may be changed: the file is busy, or the lock file
    /// cannot be made, told in `frame` ("Cannot save the color to %1: %2").
    bool Lock(QString* error, UiText frame = UiText::CannotWriteFile);

private:
    QString m_filePath;
    QLockFile m_lock;
};
