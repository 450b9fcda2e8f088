/*
 * Turns the program's arguments into a CommandLineResult before any application object exists.
 * ParseCommandLine registers the program's own options and, hidden from help, the options Qt reads
 * from argv itself. It then checks in a fixed order: parse errors, stray arguments, help, version,
 * the hidden clipboard option, and last --format with --pick. Stopping results carry an exit code
 * and texts built by Stop and UsageError, and HandleCommandLine converts argv and prints those
 * texts.
 */
#include "app/CommandLine.h"

#include "core/CodeFormats.h"
#include "core/Program.h"
#include "main_window/ClipboardKeeper.h"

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
// With takesValue the option gets a value name, so the parser consumes the next argument as its
// value (-platform xcb); without one, that argument would stay positional and be rejected as
// unexpected.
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

// Comma-joined names in kCodeFormatCommandNames order, for the unknown-format error.
QString FormatNames() {
    QStringList names;
    for (const char* name : kCodeFormatCommandNames) {
        names.append(QString::fromLatin1(name));
    }
    return names.join(QStringLiteral(", "));
}

// The names in lines of at most 79 columns, each after `indent` blanks.
QString WrappedFormatNames(int indent) {
    constexpr int kWidth = 79;
    const QString margin(indent, u' ');
    QString text = margin;
    int column = indent;
    // Each name ends with a comma and the last with a full stop, and the punctuation counts toward
    // the width.
    for (std::size_t i = 0; i < kCodeFormatCommandNames.size(); ++i) {
        const QString word = QString::fromLatin1(kCodeFormatCommandNames[i]) +
                             (i + 1 < kCodeFormatCommandNames.size() ? u',' : u'.');
        // A word after the first on a line wraps when the blank and the word would pass column 79:
        // at column 75 a four-character word needs 75+1+4=80 and starts a new line. The first word
        // on a line never wraps, so an over-long name still gets placed.
        if (column > indent && column + 1 + word.size() > kWidth) {
            text += u'\n';
            text += margin;
            column = indent;
        } else if (column > indent) {
            text += u' ';
            ++column;
        }
        text += word;
        column += int(word.size());
    }
    return text;
}

QString HelpText() {
    // %4 is the list indented by 17 blanks, the width of "  --format NAME  ", so the names line up
    // under the option descriptions.
    return QStringLiteral(
               "Usage: %1 [--help] [--version] [--pick [--format NAME]]\n"
               "%2 %3, a colour picker for software and web developers.\n"
               "\n"
               "Options:\n"
               "  -h, --help     Show this help and exit.\n"
               "  -v, --version  Show the version and exit.\n"
               "  --pick         Pick one colour from a still picture of the screen, without\n"
               "                 the main window: arrows move by a pixel (Shift: by 10), Enter\n"
               "                 or a click picks, Esc cancels. The colour's code text is\n"
               "                 printed, put on the clipboard and stored as the current colour.\n"
               "  --format NAME  The notation --pick gives; the one chosen in the window\n"
               "                 otherwise. NAME is one of:\n"
               "%4\n"
               "\n"
               "Exit status: 0 done or picked, 1 pick cancelled, 2 usage error,\n"
               "3 the screen could not be captured.\n"
               "\n"
               "Home page: %5\n")
        .arg(Command(), QString::fromLatin1(kProgramTitle), QString::fromLatin1(kVersionText),
             WrappedFormatNames(17), QString::fromLatin1(kHomePageUrl));
}

// Setting exitCode is what marks the result as stopping; an empty output or error prints nothing.
CommandLineResult Stop(int exitCode, const QString& output, const QString& error) {
    CommandLineResult result;
    result.exitCode = exitCode;
    result.output = output;
    result.error = error;
    return result;
}

CommandLineResult UsageError(const QString& message) {
    // Exits with kExitUsage, and the message names the command and points to --help.
    return Stop(kExitUsage, {},
                QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                    .arg(Command(), message));
}

void Print(std::FILE* stream, const QString& text) {
    // Empty texts are skipped, so a result that starts the program prints nothing; the flush puts
    // the text out before the program goes on.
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
    // Three spellings map to one option: -h, --help and -?.
    const QCommandLineOption help(QStringList{"h", "help", "?"});
    const QCommandLineOption version(QStringList{"v", "version"});
    const QCommandLineOption pick(QStringLiteral("pick"));
    // The value name makes --format take an argument; without it the name would be left as a
    // positional argument.
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("name"));
    QCommandLineOption serveClipboard(QString::fromLatin1(kServeClipboardOption), QString(),
                                      QStringLiteral("text"));
    serveClipboard.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(pick);
    parser.addOption(format);
    parser.addOption(serveClipboard);
    for (const QtOption& qtOption : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qtOption.name));
        if (qtOption.takesValue) {
            option.setValueName(QStringLiteral("value"));
        }
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // Unknown options and options missing their value fail here with the parser's own error text.
    if (!parser.parse(arguments)) {
        return UsageError(parser.errorText());
    }
    // Only the first stray argument is named.
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }
    // Help is checked before version, so --help --version prints only the help; both exit with 0.
    if (parser.isSet(help)) {
        return Stop(0, HelpText(), {});
    }
    if (parser.isSet(version)) {
        return Stop(0, VersionText(), {});
    }
    CommandLineResult result;
    // The keeper mode returns at once with pick false, ignoring --format even when it is given.
    if (parser.isSet(serveClipboard)) {
        result.serveClipboard = parser.value(serveClipboard);
        return result;
    }
    if (parser.isSet(format)) {
        // --format without --pick is refused even when the name is valid.
        if (!parser.isSet(pick)) {
            return UsageError(QStringLiteral("--format is given only with --pick."));
        }
        result.pickFormat = CodeFormatByCommandName(parser.value(format));
        // An empty pickFormat means the name matched no format; the message lists every accepted
        // name.
        if (!result.pickFormat) {
            return UsageError(QStringLiteral("Unknown format '%1'; one of: %2.")
                                  .arg(parser.value(format), FormatNames()));
        }
    }
    // --pick alone leaves pickFormat empty.
    result.pick = parser.isSet(pick);
    return result;
}

CommandLineResult HandleCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    // With argc 0 the command name is added as the first argument, which the parser skips as the
    // program's path, so parsing sees no options.
    if (arguments.isEmpty()) {
        arguments.append(Command());
    }
    const CommandLineResult result = ParseCommandLine(arguments);
    Print(stdout, result.output);
    Print(stderr, result.error);
    return result;
}
