#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reading and changing the user's own files all or nothing. A file is replaced
// by a new one written in full beside it and renamed over it, as QSaveFile
// does; these functions keep the errno of a failure, which
// QSaveFile turns into an English text, so that the message can name the cause
// in the user's language. Each returns 0 or that errno.

/// The whole file.
int ReadUserFile(const QString& path, QByteArray* bytes);

/// Replaces the file (the file a link of that name points to) with `bytes`:
/// afterwards it holds either all of them or, on failure, exactly what it held
/// before. An existing file keeps its permissions; one that may not be written
/// is refused with EACCES, as QSaveFile refuses it.
int ReplaceUserFile(const QString& path, QByteArrayView bytes);

/// Removes the file.
int RemoveUserFile(const QString& path);

/// Writes `size` bytes to a new file in the directory and removes it again:
/// the errno that a write of that size there meets now, or 0. For writers
/// (QSettings) that report a failure without its cause.
int ProbeWriteInDirectory(const QString& directory, qint64 size);
