/*
 * Decides, before any application object exists, whether the program starts or stops at once.
 * ParseCommandLine registers help, version and a hidden copy of each option Qt reads itself, then
 * turns the parse into a CommandLineResult. HandleCommandLine builds the list from argv, prints
 * that result's texts and returns its exit code, which is empty when the program goes on.
 */
#include "CommandLine.h"

#include "Program.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>

namespace {

// Options QGuiApplication, QApplication and the xcb platform read from argv
// themselves. They stay accepted (and out of --help) so that choosing a
// platform or a style keeps working.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"testability", false},
};

QString Command() {
    return QString::fromLatin1(kProgramCommand);
}

QString VersionText() {
    return QStringLiteral("%1 %2\n").arg(Command(), QString::fromLatin1(kVersionText));
}

QString HelpText() {
    return QStringLiteral("Usage: %1 [--help] [--version]\n"
                          "%2 %3, a colour picker for software and web developers.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Show this help and exit.\n"
                          "  -v, --version  Show the version and exit.\n"
                          "\n"
                          "Home page: %4\n")
        .arg(Command(), QString::fromLatin1(kProgramTitle), QString::fromLatin1(kVersionText),
             QString::fromLatin1(kHomePageUrl));
}

// Exit code 1 with only an error text, e.g. "tintel: Unexpected argument 'x'." followed by the
// hint to try tintel --help.
CommandLineResult UsageError(const QString& message) {
    return {
        1,
        {},
        QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(Command(), message)};
}

// Empty texts print nothing; others are converted to the local 8-bit encoding and flushed at once.
void Print(std::FILE* stream, const QString& text) {
    if (!text.isEmpty()) {
        std::fputs(text.toLocal8Bit().constData(), stream);
        std::fflush(stream);
    }
}

} // namespace

CommandLineResult ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are written with one dash (-platform xcb).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help", "?"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& qtOption : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qtOption.name));
        // A value-taking option consumes the next argument, so the xcb of -platform xcb is not
        // left behind as a stray positional argument.
        if (qtOption.takesValue) {
            option.setValueName(QStringLiteral("value"));
        }
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // Unknown options fail here, with Qt's own error text.
    if (!parser.parse(arguments)) {
        return UsageError(parser.errorText());
    }
    // Any leftover word is refused, and only the first one is named.
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }
    // Help wins over version when both are given.
    if (parser.isSet(help)) {
        return {0, HelpText(), {}};
    }
    if (parser.isSet(version)) {
        return {0, VersionText(), {}};
    }
    // An empty exit code: the program goes on to start.
    return {};
}

std::optional<int> HandleCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    // With argc zero the parser still gets a program name in the first slot, which it skips as the
    // program's path.
    if (arguments.isEmpty()) {
        arguments.append(Command());
    }
    const CommandLineResult result = ParseCommandLine(arguments);
    Print(stdout, result.output);
    Print(stderr, result.error);
    return result.exitCode;
}
