/*
 * Turns an errno value into a text for the user. A fixed table pairs the causes a user's file
 * meets most with the program's own UiText entries. Any other value falls back to the C library's
 * strerror text, read in the local 8-bit encoding.
 */
#include "core/SystemError.h"

#include "core/Language.h"

#include <cerrno>
#include <cstring>

namespace {

struct ErrorText {
    int error;
    UiText text;
};

constexpr ErrorText kErrorTexts[] = {
    {ENOSPC, UiText::ErrorNoSpace},
    {EDQUOT, UiText::ErrorQuota},
    {EFBIG, UiText::ErrorFileTooLarge},
    {EACCES, UiText::ErrorPermissionDenied},
    {EPERM, UiText::ErrorNotPermitted},
    {EROFS, UiText::ErrorReadOnlyFileSystem},
    {EIO, UiText::ErrorInputOutput},
    {ENOENT, UiText::ErrorNoSuchFile},
    {ENOTDIR, UiText::ErrorNotADirectory},
    {EISDIR, UiText::ErrorIsADirectory},
    {ENAMETOOLONG, UiText::ErrorNameTooLong},
};

} // namespace

QString SystemErrorText(int error) {
    // A linear scan in which the first matching row wins; an unlisted value drops through to
    // strerror.
    for (const ErrorText& row : kErrorTexts) {
        if (row.error == error) {
            return Text(row.text);
        }
    }
    // strerror's buffer may be reused by the next call; it is copied at once.
    return QString::fromLocal8Bit(std::strerror(error));
}
