#pragma once

#include <functional>

// What the pop-up menus do in windows that other parts of the program own.
// The owner of each fills its entry in at start-up; an entry left empty makes
// its menu item do nothing.
struct PopupCommands {
    // The system colour dialog of the main window (its mShowColor).
    std::function<void()> mShowColor;
    // Adds the current colour to the saved colours.
    std::function<void()> SaveCurrentColor;
    // Load the window and show it modeless. Whether to load or to unload is
    // decided by the menu, from whether the window is loaded.
    std::function<void()> ShowNamedColors; // frmColorName
    std::function<void()> ShowSavedColors; // sColor
    std::function<void()> ShowTestWindow;  // frmTest
    // Opens the contrast window, or brings it to the front when it is open.
    std::function<void()> ShowContrastWindow; // frmContrast
};

/// The one set of commands the menus use.
PopupCommands& PopupMenuCommands();

/// Makes palette picture `number` (101, 102 or 103) the picture of the main
/// window's palette box, PicClr(0), drawn unscaled from its top-left corner.
void ShowPalettePicture(int number);
