/*
 * Checks ParseCommandLine's outcome for each argument list: the exit code, where none means the
 * program goes on to start, plus the standard output and error texts. Each row gets a program path
 * prepended as its first argument. Help wins over version, Qt's own options pass through to a
 * normal start, and each error message must end with the try-help line. Separate tests pin the
 * exact version line and check that help names only the program's options.
 */
#include "CommandLine.h"
#include "Program.h"

#include <QtTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void outcome_data();
    void outcome();
    void versionIsOneLine();
    void helpNamesOnlyOurOptions();
};

void TestCommandLine::outcome_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // -1: the program starts
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");

    const QString help = QStringLiteral("Usage: tintel [--help] [--version]");
    const QString version = QStringLiteral("tintel %1").arg(QString::fromLatin1(kVersionText));
    const QString tryHelp = QStringLiteral("Try 'tintel --help' for more information.");
    auto row = [](const char* name, QStringList arguments, int exitCode, QString output,
                  QString error) {
        // The parser sees the program path first, as in a real argument vector.
        arguments.prepend(QStringLiteral("/usr/bin/tintel"));
        QTest::newRow(name) << arguments << exitCode << output << error;
    };

    row("no arguments", {}, -1, {}, {});
    row("--version", {"--version"}, 0, version, {});
    row("-v", {"-v"}, 0, version, {});
    row("--help", {"--help"}, 0, help, {});
    row("-h", {"-h"}, 0, help, {});
    row("-?", {"-?"}, 0, help, {});
    // Help wins even when it comes after --version.
    row("help before version", {"--version", "--help"}, 0, help, {});
    row("Qt's -platform", {"-platform", "xcb"}, -1, {}, {});
    row("Qt's --platform=", {"--platform=xcb"}, -1, {}, {});
    row("Qt's -style and -reverse", {"-style", "Fusion", "-reverse"}, -1, {}, {});
    row("unknown long option", {"--bogus"}, 1, {}, "tintel: Unknown option 'bogus'.");
    row("unknown short option", {"-x"}, 1, {}, "Unknown option 'x'.");
    row("unknown option next to --version", {"--version", "--bogus"}, 1, {}, tryHelp);
    row("value given to --version", {"--version=2"}, 1, {}, "Unexpected value after '--version'.");
    row("missing value of -platform", {"-platform"}, 1, {}, "Missing value after '-platform'.");
    row("stray argument", {"colours.txt"}, 1, {}, "tintel: Unexpected argument 'colours.txt'.");
}

void TestCommandLine::outcome() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);

    const CommandLineResult result = ParseCommandLine(arguments);
    // value_or(-1) maps "no exit code" onto the -1 used by the rows that start the program.
    QCOMPARE(result.exitCode.value_or(-1), exitCode);
    if (output.isEmpty()) {
        QVERIFY2(result.output.isEmpty(), qPrintable(result.output));
    } else {
        // A contains check lets extra text surround the expected line.
        QVERIFY2(result.output.contains(output), qPrintable(result.output));
    }
    if (error.isEmpty()) {
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    } else {
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        // Every error, whatever its first line, must end with the try-help hint and a newline.
        QVERIFY2(
            result.error.endsWith(QStringLiteral("Try 'tintel --help' for more information.\n")),
            qPrintable(result.error));
    }
}

void TestCommandLine::versionIsOneLine() {
    const CommandLineResult result = ParseCommandLine({"tintel", "--version"});
    // The version line is exact, including its trailing newline.
    QCOMPARE(result.output, QStringLiteral("tintel 1.8\n"));
    QCOMPARE(QString::fromLatin1(kVersionText), QStringLiteral("1.8"));
}

void TestCommandLine::helpNamesOnlyOurOptions() {
    const QString help = ParseCommandLine({"tintel", "--help"}).output;
    QVERIFY(help.contains(QStringLiteral("-h, --help")));
    QVERIFY(help.contains(QStringLiteral("-v, --version")));
    QVERIFY(
        help.contains(QStringLiteral("Home page: %1\n").arg(QString::fromLatin1(kHomePageUrl))));
    // Qt's options are accepted but must not appear in the help text.
    for (const char* hidden : {"platform", "style", "display", "reverse"}) {
        QVERIFY2(!help.contains(QLatin1String(hidden)), hidden);
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
