#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The outcome of the command line: start the program, or stop at once with an
// exit code after printing the texts.
struct CommandLineResult {
    std::optional<int> exitCode; // empty: start the program
    QString output;              // for standard output
    QString error;               // for standard error
    // --pick: pick one colour from the screen instead of opening the window,
    // in the notation --format named (nothing: the stored one).
    bool pick = false;
    std::optional<int> pickFormat;
    // The clipboard keeper that --pick leaves behind serves this text.
    std::optional<QString> serveClipboard;
};

// Exit codes of the command.
inline constexpr int kExitPicked = 0;
inline constexpr int kExitCancelled = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCaptureFailed = 3;

// The command as the user types it; also the name in the program's messages.
inline constexpr const char* kProgramCommand = "tintel";

// Parses the arguments, the first being the program's path. Knows --help,
// --version, --pick and --format, and lets the options Qt's GUI takes itself (-platform xcb, -style
// and the like) through to QApplication; anything else is a usage error.
CommandLineResult ParseCommandLine(const QStringList& arguments);

// Runs ParseCommandLine on argv before any application object exists and
// prints its texts; the result's exit code is set when the program is to stop
// there.
CommandLineResult HandleCommandLine(int argc, char** argv);
