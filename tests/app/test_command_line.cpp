/*
 * Checks ParseCommandLine, which takes an argument list that starts with the program path and
 * returns a CommandLineResult. The result either carries an exit code with text for standard
 * output or standard error, or carries no exit code, in which case the program goes on to start.
 * The table-driven outcome test runs each row through the parser and compares the exit code. It
 * then looks for the expected text inside the output or the error, and requires every error to end
 * with the try-help line. Further tests pin the exact version line, what the help text shows and
 * hides, how format names map to indices, and the hidden clipboard option.
 */
#include "app/CommandLine.h"
#include "core/Program.h"

#include <QtTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void outcome_data();
    void outcome();
    void versionIsOneLine();
    void helpNamesOnlyOurOptions();
    void pickFormatNames_data();
    void pickFormatNames();
    void clipboardKeeperIsHidden();
};

void TestCommandLine::outcome_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // -1: the program starts
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");

    const QString help = QStringLiteral("Usage: tintel [--help] [--version] [--pick [--format NAME]]");
    const QString version = QStringLiteral("tintel %1").arg(QString::fromLatin1(kVersionText));
    const QString tryHelp = QStringLiteral("Try 'tintel --help' for more information.");
    // Puts the program path in front of each row's arguments, so the parser always sees argv[0]
    // and the rows list only what a user types.
    auto row = [](const char* name, QStringList arguments, int exitCode, QString output,
                  QString error) {
        arguments.prepend(QStringLiteral("/usr/bin/tintel"));
        QTest::newRow(name) << arguments << exitCode << output << error;
    };

    row("no arguments", {}, -1, {}, {});
    row("--version", {"--version"}, 0, version, {});
    row("-v", {"-v"}, 0, version, {});
    row("--help", {"--help"}, 0, help, {});
    row("-h", {"-h"}, 0, help, {});
    row("-?", {"-?"}, 0, help, {});
    // Help is printed even though --version comes first, so help takes precedence over version.
    row("help before version", {"--version", "--help"}, 0, help, {});
    // Qt's own options and their values pass the parser without an error, so the program still
    // starts and Qt can take them.
    row("Qt's -platform", {"-platform", "xcb"}, -1, {}, {});
    row("Qt's --platform=", {"--platform=xcb"}, -1, {}, {});
    row("Qt's -style and -reverse", {"-style", "Fusion", "-reverse"}, -1, {}, {});
    row("unknown long option", {"--bogus"}, 2, {}, "tintel: Unknown option 'bogus'.");
    row("unknown short option", {"-x"}, 2, {}, "Unknown option 'x'.");
    // An unknown option fails the whole command with code 2 even next to --version, and no version
    // text is printed, since the expected output is empty.
    row("unknown option next to --version", {"--version", "--bogus"}, 2, {}, tryHelp);
    row("value given to --version", {"--version=2"}, 2, {}, "Unexpected value after '--version'.");
    row("missing value of -platform", {"-platform"}, 2, {}, "Missing value after '-platform'.");
    row("stray argument", {"colours.txt"}, 2, {}, "tintel: Unexpected argument 'colours.txt'.");
    row("--pick", {"--pick"}, -1, {}, {});
    row("--pick with a format", {"--pick", "--format", "rgb-hex"}, -1, {}, {});
    row("unknown format", {"--pick", "--format=css"}, 2, {}, "Unknown format 'css'");
    row("format without a name", {"--pick", "--format"}, 2, {}, "Missing value after '--format'.");
    // --format on its own is refused; it is accepted only together with --pick.
    row("format without --pick", {"--format", "html"}, 2, {}, "--format is given only with --pick.");
}

void TestCommandLine::outcome() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);

    const CommandLineResult result = ParseCommandLine(arguments);
    // A result with no exit code reads as -1 here, which matches the table's marker for a program
    // that starts.
    QCOMPARE(result.exitCode.value_or(-1), exitCode);
    // An empty expectation means the parser must write nothing at all; otherwise the expected text
    // only has to appear somewhere in the output.
    if (output.isEmpty()) {
        QVERIFY2(result.output.isEmpty(), qPrintable(result.output));
    } else {
        QVERIFY2(result.output.contains(output), qPrintable(result.output));
    }
    if (error.isEmpty()) {
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    } else {
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        // Every error, whatever its first line, must end with the pointer to --help followed by a
        // newline.
        QVERIFY2(
            result.error.endsWith(QStringLiteral("Try 'tintel --help' for more information.\n")),
            qPrintable(result.error));
    }
}

void TestCommandLine::versionIsOneLine() {
    const CommandLineResult result = ParseCommandLine({"tintel", "--version"});
    // Compared exactly: the program name, one space, kVersionText and a single trailing newline,
    // with no other lines.
    QCOMPARE(result.output, QStringLiteral("tintel 1.8\n"));
    QCOMPARE(QString::fromLatin1(kVersionText), QStringLiteral("1.8"));
}

void TestCommandLine::helpNamesOnlyOurOptions() {
    const QString help = ParseCommandLine({"tintel", "--help"}).output;
    QVERIFY(help.contains(QStringLiteral("-h, --help")));
    QVERIFY(help.contains(QStringLiteral("-v, --version")));
    QVERIFY(
        help.contains(QStringLiteral("Home page: %1\n").arg(QString::fromLatin1(kHomePageUrl))));
    // The help must not mention Qt's platform, style, display or reverse options, even though the
    // parser lets them through.
    for (const char* hidden : {"platform", "style", "display", "reverse"}) {
        QVERIFY2(!help.contains(QLatin1String(hidden)), hidden);
    }
}

void TestCommandLine::pickFormatNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    // Indices run from 0 to 12 in the order the names are listed; the VB and ARGB rows in capitals
    // show that a name matches regardless of case.
    QTest::newRow("html") << "html" << 0;
    QTest::newRow("VB in capitals") << "VB" << 1;
    QTest::newRow("cpp") << "cpp" << 2;
    QTest::newRow("delphi") << "delphi" << 3;
    QTest::newRow("rgb-dec") << "rgb-dec" << 4;
    QTest::newRow("rgb-hex") << "rgb-hex" << 5;
    QTest::newRow("dec") << "dec" << 6;
    QTest::newRow("css-rgb") << "css-rgb" << 7;
    QTest::newRow("css-hsl") << "css-hsl" << 8;
    QTest::newRow("css-oklch") << "css-oklch" << 9;
    QTest::newRow("ARGB in capitals") << "ARGB" << 10;
    QTest::newRow("swiftui") << "swiftui" << 11;
    QTest::newRow("qt") << "qt" << 12;
}

void TestCommandLine::pickFormatNames() {
    QFETCH(QString, name);
    QFETCH(int, format);
    const CommandLineResult result =
        ParseCommandLine({"tintel", "--pick", QStringLiteral("--format=") + name});
    QVERIFY(!result.exitCode);
    QVERIFY(result.pick);
    QCOMPARE(result.pickFormat.value_or(-1), format);
    // --help lists every name a user can give.
    QVERIFY(ParseCommandLine({"tintel", "--help"}).output.contains(name.toLower()));
}

void TestCommandLine::clipboardKeeperIsHidden() {
    // --serve-clipboard takes the next argument as its value, sets neither an exit code nor
    // picking, and never appears in the help.
    const CommandLineResult keeper =
        ParseCommandLine({"tintel", "--serve-clipboard", "#3A7BD5"});
    QVERIFY(!keeper.exitCode);
    QVERIFY(!keeper.pick);
    QCOMPARE(keeper.serveClipboard.value_or(QString()), QStringLiteral("#3A7BD5"));
    QVERIFY(!ParseCommandLine({"tintel", "--help"}).output.contains(QStringLiteral("serve")));
}

// A non-GUI test main is enough here, because parsing creates no windows.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
