#pragma once

/// What main() does: the command line, the Qt platform, then the program
/// itself (the main window and its event loop, --pick, or the clipboard
/// keeper). Returns the process's exit code.
int RunTintel(int argc, char* argv[]);
