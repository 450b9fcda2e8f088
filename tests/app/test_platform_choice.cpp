/*
 * Tests the choice of Qt platform plugin made before the application starts. ChoosePlatform maps a
 * SessionFacts record to a plugin name. The record holds the session type, the Wayland and X11
 * display names, any QT_QPA_PLATFORM value, and whether -platform was given. An empty result means
 * no choice is made, and the table shows xcb being chosen only for a Wayland session that also has
 * an X11 display and no choice from the user. CurrentSessionFacts is tested for how it finds
 * -platform in argv, and ApplyPlatformChoice for writing its choice into QT_QPA_PLATFORM of the
 * real process environment, which the test saves and restores around the call.
 */
#include "app/PlatformChoice.h"

#include <QtTest>

#include <initializer_list>
#include <optional>
#include <vector>

class TestPlatformChoice : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void platformArgument_data();
    void platformArgument();
    void appliedToTheEnvironment_data();
    void appliedToTheEnvironment();

private:
    static std::vector<char*> Argv(std::initializer_list<const char*> arguments);
};

void TestPlatformChoice::choice_data() {
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("x11Display");
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<bool>("platformArgument");
    QTest::addColumn<QByteArray>("expected");

    // An X11 session needs no change, so the choice is empty and Qt picks its usual plugin.
    QTest::newRow("X11 session") << QByteArray("x11") << QByteArray() << QByteArray(":0")
                                 << QByteArray() << false << QByteArray();
    QTest::newRow("Wayland with XWayland")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray()
        << false << QByteArray("xcb");
    // A set WAYLAND_DISPLAY is enough to count as Wayland when XDG_SESSION_TYPE is empty.
    QTest::newRow("Wayland seen by its display only")
        << QByteArray() << QByteArray("wayland-0") << QByteArray(":1") << QByteArray() << false
        << QByteArray("xcb");
    // The session type is matched regardless of case, and no WAYLAND_DISPLAY is needed once the
    // type says Wayland.
    QTest::newRow("session type in capitals")
        << QByteArray("Wayland") << QByteArray() << QByteArray(":0") << QByteArray() << false
        << QByteArray("xcb");
    // Without an X11 display there is nothing for xcb to connect to, so no choice is made.
    QTest::newRow("Wayland without XWayland")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray() << QByteArray() << false
        << QByteArray();
    // A choice the user already made, by environment variable or by argument, is left alone.
    QTest::newRow("user's QT_QPA_PLATFORM")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
        << QByteArray("wayland") << false << QByteArray();
    QTest::newRow("user's -platform") << QByteArray("wayland") << QByteArray("wayland-0")
                                      << QByteArray(":0") << QByteArray() << true << QByteArray();
    QTest::newRow("no session at all") << QByteArray("tty") << QByteArray() << QByteArray()
                                       << QByteArray() << false << QByteArray();
}

void TestPlatformChoice::choice() {
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, x11Display);
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(bool, platformArgument);
    QFETCH(QByteArray, expected);

    const SessionFacts facts{sessionType, waylandDisplay, x11Display, qpaPlatform,
                             platformArgument};
    QCOMPARE(ChoosePlatform(facts), expected);
}

// Builds an argv the way main receives it, with a null pointer after the last argument; the
// pointers refer to the literals passed in, so nothing may write through them.
std::vector<char*> TestPlatformChoice::Argv(std::initializer_list<const char*> arguments) {
    std::vector<char*> argv;
    for (const char* argument : arguments) {
        argv.push_back(const_cast<char*>(argument));
    }
    argv.push_back(nullptr);
    return argv;
}

void TestPlatformChoice::platformArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("chosen");

    QTest::newRow("none") << QStringList{"tintel"} << false;
    QTest::newRow("-platform") << QStringList{"tintel", "-platform", "wayland"} << true;
    QTest::newRow("--platform") << QStringList{"tintel", "--platform", "offscreen"} << true;
    // -platform counts only when a value follows it.
    QTest::newRow("-platform without a value") << QStringList{"tintel", "-platform"} << false;
    // argv[0] is the program path and is not read as an option, so -platform in that position is
    // not seen.
    QTest::newRow("a value that reads -platform") << QStringList{"-platform", "tintel"} << false;
}

void TestPlatformChoice::platformArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, chosen);

    // storage owns the bytes and lives until the call returns; argv is filled only after every
    // entry is stored, so each pointer refers to a finished element.
    std::vector<QByteArray> storage;
    std::vector<char*> argv;
    for (const QString& argument : arguments) {
        storage.push_back(argument.toLocal8Bit());
    }
    for (QByteArray& argument : storage) {
        argv.push_back(argument.data());
    }
    // argc is the size of argv, which here has no null entry after the last argument.
    QCOMPARE(CurrentSessionFacts(int(argv.size()), argv.data()).platformArgument, chosen);
}

void TestPlatformChoice::appliedToTheEnvironment_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("unset") << QByteArray() << QByteArray("xcb");
    QTest::newRow("the user's choice") << QByteArray("wayland") << QByteArray("wayland");
}

void TestPlatformChoice::appliedToTheEnvironment() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    const char* names[] = {"XDG_SESSION_TYPE", "WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"};
    QList<std::optional<QByteArray>> saved;
    for (const char* name : names) {
        // Keeps each variable's prior state, whether unset or holding a value, so that it can be
        // restored exactly.
        saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    qputenv("XDG_SESSION_TYPE", "wayland");
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    qputenv("DISPLAY", ":0");
    // An empty row value means QT_QPA_PLATFORM is unset, not set to an empty string.
    if (before.isEmpty()) {
        qunsetenv("QT_QPA_PLATFORM");
    } else {
        qputenv("QT_QPA_PLATFORM", before);
    }

    auto argv = Argv({"tintel"});
    // argc is 1 with only the program name, so no -platform is seen and the environment alone
    // decides.
    ApplyPlatformChoice(1, argv.data());
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");

    // Restores the environment before comparing, because a failing QCOMPARE returns at once and
    // would otherwise leave the changed variables for later tests; 4 is the length of names.
    for (int i = 0; i < 4; ++i) {
        if (saved[i]) {
            qputenv(names[i], *saved[i]);
        } else {
            qunsetenv(names[i]);
        }
    }
    QCOMPARE(chosen, after);
}

// No GUI application is created, so no platform plugin is loaded around these tests.
QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "test_platform_choice.moc"
