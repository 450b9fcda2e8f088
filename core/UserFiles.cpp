#include "core/UserFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Encoded(const QString& path) {
    return QFile::encodeName(path);
}

int WriteAll(int fd, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A short write is followed by another, which then meets the cause.
        data += written;
        left -= written;
    }
    return 0;
}

// The file a link points to is the one replaced, as QSaveFile replaces it.
QString ReplacedPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) {
        return path;
    }
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

struct NewFile {
    int fd = -1;
    QByteArray path;
};

// A new file of a random name beside `finalPath`, created with the usual
// permissions (0666 less the umask).
int CreateNewFileBeside(const QByteArray& finalPath, NewFile* file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path =
            finalPath + '.' +
            QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *file = {fd, path};
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// No fsync, as QSaveFile has none: the rename keeps the old file or the new
// one whole when the program dies, and the file systems in use flush a file
// renamed over another before the rename. Some (NFS) report a failed write
// only at the close.
int WriteAndClose(int fd, QByteArrayView bytes) {
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    return error;
}

} // namespace

int ReadUserFile(const QString& path, QByteArray* bytes) {
    const int fd = ::open(Encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    QByteArray content;
    char buffer[16 * 1024];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, got);
    }
    ::close(fd);
    if (error == 0) {
        *bytes = content;
    }
    return error;
}

int ReplaceUserFile(const QString& path, QByteArrayView bytes) {
    const QByteArray finalPath = Encoded(ReplacedPath(path));
    struct stat old;
    const bool exists = ::stat(finalPath.constData(), &old) == 0;
    if (exists && ::access(finalPath.constData(), W_OK) != 0) {
        return errno;
    }

    NewFile file;
    if (const int error = CreateNewFileBeside(finalPath, &file)) {
        return error;
    }
    if (exists) {
        ::fchmod(file.fd, old.st_mode & 07777);
    }
    int error = WriteAndClose(file.fd, bytes);
    if (error == 0 && ::rename(file.path.constData(), finalPath.constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(file.path.constData());
    }
    return error;
}

int RemoveUserFile(const QString& path) {
    return ::unlink(Encoded(path).constData()) == 0 ? 0 : errno;
}

int ProbeWriteInDirectory(const QString& directory, qint64 size) {
    NewFile file;
    if (const int error = CreateNewFileBeside(Encoded(directory + QStringLiteral("/.probe")),
                                              &file)) {
        return error;
    }
    const QByteArray bytes(qsizetype(size), ' ');
    const int error = WriteAndClose(file.fd, bytes);
    ::unlink(file.path.constData());
    return error;
}
