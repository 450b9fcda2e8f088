/*
 * Hands a web address to QDesktopServices and ignores whether it could be opened.
 */
#include "main_window/UrlOpener.h"

#include <QDesktopServices>

namespace {

class DefaultHandler final : public UrlOpener {
public:
    void Open(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

} // namespace

std::shared_ptr<UrlOpener> DesktopUrlOpener() {
    return std::make_shared<DefaultHandler>();
}
