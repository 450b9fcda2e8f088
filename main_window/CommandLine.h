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
};

// The command as the user types it; also the name in the program's messages.
inline constexpr const char* kProgramCommand = "tintel";

// Parses the arguments, the first being the program's path. Knows --help and
// --version, and lets the options Qt's GUI takes itself (-platform xcb, -style
// and the like) through to QApplication; anything else is a usage error.
CommandLineResult ParseCommandLine(const QStringList& arguments);

// Runs ParseCommandLine on argv before any application object exists, prints
// its texts and returns the exit code when the program is to stop there.
std::optional<int> HandleCommandLine(int argc, char** argv);
