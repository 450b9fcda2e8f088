#pragma once

// What the saved colours window's tests share: the window as the program
// opens it, and the colours its page shows.

#include "tests/collections/CollectionWindowsTestSupport.h"

#include "collections/CollectionWindows.h"
#include "collections/sColor.h"

inline sColor* SavedColorsWindow() {
    return static_cast<sColor*>(Forms::Find(QStringLiteral("sColor")));
}

// Opened as the main window's menu opens it, and shown.
inline sColor& OpenSavedColorsWindow() {
    ShowSavedColors();
    sColor* form = SavedColorsWindow();
    if (!QTest::qWaitForWindowExposed(form)) {
        qWarning("the saved colours window was not exposed");
    }
    return *form;
}

// The window's colour rows, as their first cells read.
inline QStringList ShownColours(const sColor& form) {
    QStringList colours;
    QTextTable* table = PageTable(BrowserOf(form));
    for (int row = 1; table && row < table->rows(); ++row) {
        colours << CellText(table->cellAt(row, 0));
    }
    return colours;
}
