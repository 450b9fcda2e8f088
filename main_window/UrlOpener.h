#pragma once

#include <QUrl>

// Opens a web address with the desktop's default handler.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // The result is not examined: an address the desktop cannot open shows nothing.
    virtual void Open(const QUrl& url) = 0;

    static UrlOpener& Current();
    // Puts another opener in place (tests); nullptr brings back the desktop's.
    static void Replace(UrlOpener* opener);
};
