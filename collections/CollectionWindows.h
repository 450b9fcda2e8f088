#pragma once

#include "core/SettingsStore.h"

#include <QFont>
#include <QIcon>
#include <QString>

class Form;

// What the collection windows share: the main window they refresh and take
// their icon from, their places and sizes (the defaults depend on the screen,
// see ScreenSize in Twips.h), and the menu commands that open and close them.

/// The main window's icon; the program icon when the main window is not loaded.
QIcon MainWindowIcon();

/// frmDIruro.doIt when the main window is loaded, after CurrentColor changed.
void RefreshMainWindow();

/// The face of the pages' text, which they leave to the browser.
QFont PageFont();

/// Moves the window in one move to the stored (or default) place and size.
void LoadWindowGeometry(Form& form, const GeometryKeys& keys);
/// Stores left, top, width and height in that order, unless the window is minimised.
void StoreWindowGeometryUnlessMinimised(Form& form, const GeometryKeys& keys);

/// Load the window (when not loaded) and make it visible.
void ShowSavedColors(); // sColor
void ShowNamedColors(); // frmColorName
void ShowTestWindow();  // frmTest
/// Load the contrast window when it is not loaded, show it and bring it to the front.
void ShowContrastWindow(); // frmContrast
