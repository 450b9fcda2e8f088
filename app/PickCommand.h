#pragma once

#include <QString>

#include <optional>

// `tintel --pick`: one pick from a still picture of the screen, no main
// window. On a pick the code text goes to standard output and the clipboard,
// and the colour becomes the stored current colour. Returns the exit code:
// kExitPicked, kExitCancelled or kExitCaptureFailed. Needs the QApplication.
int RunPickCommand(std::optional<int> format);
