#pragma once

#include <thread>

/// Reads the system's font configuration on a worker thread while the
/// display connection is being set up. Without it the main window's first
/// text pays for parsing every fontconfig file before it can be drawn; the
/// program needs its fonts only once the application object exists.
class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    /// Waits until the configuration is loaded. Safe to call more than once.
    void Wait();

private:
    std::thread m_thread;
};
