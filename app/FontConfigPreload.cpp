#include "app/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

// fontconfig builds its configuration once per process and installs it
// atomically; should Qt ask for it while the worker is still busy, it builds
// its own and one of the two is dropped, so the worst case is the old cost.
FontConfigPreload::FontConfigPreload() {
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration itself when it needs it.
    }
}

FontConfigPreload::~FontConfigPreload() {
    Wait();
}

void FontConfigPreload::Wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
