#include "main_window/UrlOpener.h"

#include <QDesktopServices>

namespace {

class DesktopUrlOpener final : public UrlOpener {
public:
    void Open(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

UrlOpener* g_replacement = nullptr;

} // namespace

UrlOpener& UrlOpener::Current() {
    static DesktopUrlOpener desktop;
    return g_replacement ? *g_replacement : desktop;
}

void UrlOpener::Replace(UrlOpener* opener) {
    g_replacement = opener;
}
