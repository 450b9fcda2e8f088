#pragma once

#include <QUrl>

#include <memory>

// Opens a web address with the desktop's default handler.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // The result is not examined: an address the desktop cannot open shows nothing.
    virtual void Open(const QUrl& url) = 0;

};

/// The desktop's default handler.
std::shared_ptr<UrlOpener> DesktopUrlOpener();
