#include "FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

// fontconfig builds its configuration once per process and installs it
// atomically; should Qt ask for it while the worker is still busy, it builds
// its own and one of the two is dropped, so the worst case is the old cost.
FontConfigPreload::FontConfigPreload() : m_thread([] { FcInit(); }) {}

FontConfigPreload::~FontConfigPreload() {
    Wait();
}

void FontConfigPreload::Wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
