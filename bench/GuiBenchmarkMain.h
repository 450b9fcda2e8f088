#pragma once

#include "main_window/Forms.h"

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The main of the benchmarks that open windows: offscreen unless a platform is
// asked for (QT_QPA_PLATFORM=xcb measures a real X server), repaints without
// Qt's idle delay, and a temporary profile so the user's settings, lists and
// page directory are never touched. Every form is unloaded at the end.
inline int RunGuiBenchmarks(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QTemporaryDir home;
    const QByteArray path = home.path().toLocal8Bit();
    for (const char* name : {"USERPROFILE", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        qputenv(name, path);
    }
    qunsetenv("XDG_RUNTIME_DIR");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    while (Forms::Count() > 0) {
        Forms::Unload(Forms::Item(Forms::Count() - 1));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
