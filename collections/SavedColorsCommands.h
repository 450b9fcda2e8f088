#pragma once

#include <QString>

// The commands that change the saved colours list and keep its window in step.

/// Save Current: appends CurrentColor to the list unless it is listed already
/// (then an information box says so and nothing changes). When the saved
/// colours window is open it is reloaded to show the new colour. A failure is
/// shown in a critical-stop box and leaves the list as it was.
void SaveCurrentColor();

/// Removes every line equal to `target` ("#" and six digits) from the list,
/// then shows the list afresh in the open saved colours window, or closes the
/// window when the list is now empty. A failure is shown in a critical-stop
/// box; the list and the window then stay as they were.
void DeleteSavedColor(const QString& target);

/// After the list has changed: the open saved colours window, if any, shows it
/// afresh where it is, at the same scroll, so the row after a deleted one takes
/// its place.
void ReloadOpenSavedColorsWindow();
