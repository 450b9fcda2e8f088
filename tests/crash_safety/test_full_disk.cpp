// Changes the user's files while the disk is full, a file size limit cuts the
// write short, or the profile is read-only: every file stays byte for byte as
// it was (or, where there is room, is wholly new), and the message names the
// cause the system gave. The fault is set up by a child process: a small tmpfs
// in a mount namespace of its own (skipped where that is not permitted), or
// RLIMIT_FSIZE.

#include "core/CustomColors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Exit code the driver uses when it cannot set up the fault; the test skips such a row instead of
// failing it.
constexpr int kCannotSetUp = 3;

using Snapshot = QMap<QString, QByteArray>;

// 455 colours of 9 bytes: 4,095 bytes, one short of a block, so that the next
// colour has to start a new block.
QByteArray BlockFullList() {
    QByteArray list;
    for (int i = 0; i < 455; ++i) {
        // i = 0 gives #100000 and i = 454 gives #22C7CA: every value has six hex digits, so each
        // line is 9 bytes and 455 lines make 4,095.
        list += '#' + QByteArray::number(0x100000 + i * 2711, 16).toUpper() + "\r\n";
    }
    return list;
}

// 4,090 bytes: the values stored at exit make the file cross into a second block.
QByteArray BlockFullSettings() {
    const QByteArray window = "[window]\nformat=0\nr=255\ng=255\nb=255\ntintelleft=0\n\n";
    const QByteArray other = "[other]\nnote=\n";
    // other loses its last newline so that the padding becomes the note value: 50 + 13 + 4,026 x's
    // + one newline = 4,090 bytes.
    return window + other.left(other.size() - 1) +
           QByteArray(4090 - window.size() - other.size(), 'x') + '\n';
}

// Creates the parent folder first, which config/Zelmo.ini needs, and is true only when every byte
// was written; used to set up before any fault.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Hidden files and subfolders are included, keyed by path relative to the profile, so a lock file
// or unfinished copy left behind shows up as an extra entry; an unreadable file gets a marker that
// cannot equal real contents.
Snapshot TakeSnapshot(const QString& directory) {
    Snapshot files;
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(directory).relativeFilePath(path),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// Names and sizes only, so the failure message stays short where the files run to thousands of
// bytes.
QString Describe(const Snapshot& files) {
    QStringList lines;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        lines << QStringLiteral("%1 (%2 bytes)").arg(it.key()).arg(it.value().size());
    }
    return lines.join(QStringLiteral(", "));
}

struct Outcome {
    // Stays -1 when the driver hung or crashed, which fails the later check for exit code 0.
    int exitCode = -1;
    QString status;
    QString message;
    QString errors;
};

Outcome RunDriver(const QString& profile, const QStringList& arguments, bool english) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("USERPROFILE"), profile);
    environment.insert(QStringLiteral("HOME"), profile);
    // Every path the driver resolves (profile, config folder, run-time folder) falls inside the
    // snapshotted directory, so every file it writes is compared.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), profile);
    environment.insert(QStringLiteral("TINTEL_ENGLISH"),
                       english ? QStringLiteral("1") : QStringLiteral("0"));
    QProcess driver;
    driver.setProcessEnvironment(environment);
    driver.start(QStringLiteral(TINTEL_USER_FILES_DRIVER), arguments);
    Outcome outcome;
    // A driver that hangs past 30 seconds or dies on a signal is killed and reported through
    // errors alone.
    if (!driver.waitForFinished(30'000) || driver.exitStatus() != QProcess::NormalExit) {
        driver.kill();
        driver.waitForFinished();
        outcome.errors = QStringLiteral("the driver hung or crashed");
        return outcome;
    }
    // The first line of output is the status and the second the message; value gives empty text
    // where the driver printed fewer lines.
    const QStringList lines = QString::fromUtf8(driver.readAllStandardOutput()).split(u'\n');
    outcome.exitCode = driver.exitCode();
    outcome.status = lines.value(0);
    outcome.message = lines.value(1);
    outcome.errors = QString::fromLocal8Bit(driver.readAllStandardError());
    return outcome;
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT
private slots:
    void changeUnderFault_data();
    void changeUnderFault();
};

void TestFullDisk::changeUnderFault_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("operation");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("message");  // parts of it, in this order
    QTest::addColumn<QByteArray>("newList"); // empty: every file as before

    const QString list = QStringLiteral("SavedColors.ini");
    const QString noSpace = QStringLiteral("No space left on device");
    const QString tooLarge = QStringLiteral("File too large");
    const QString readOnly = QStringLiteral("Read-only file system");
    // Two free blocks: the lock file takes one, the new list fills the other
    // and then needs a third.
    QTest::newRow("save at a block boundary, disk full")
        << "full:2" << QStringList{"save", "#ABCDEF"} << true << "failed"
        << QStringList{"Cannot save the color to", list, noSpace} << QByteArray();
    QTest::newRow("save at a block boundary, Russian")
        << "full:2" << QStringList{"save", "#ABCDEF"} << false << "failed"
        << QStringList{"Не удалось сохранить цвет в", list,
                       "На устройстве не осталось свободного места"}
        << QByteArray();
    // The 4,095-byte list plus the 9-byte colour makes 4,104 bytes, past the 4,096-byte limit, so
    // the new list is cut short.
    QTest::newRow("save at a block boundary, file size limit")
        << "fsize:4096" << QStringList{"save", "#ABCDEF"} << true << "failed"
        << QStringList{list, tooLarge} << QByteArray();
    // Three free blocks: the lock file takes one and the 4,104-byte list two, so here the save
    // succeeds and the list is wholly new.
    QTest::newRow("save with room for the new list")
        << "full:3" << QStringList{"save", "#ABCDEF"} << true << "saved" << QStringList{}
        << BlockFullList() + "#ABCDEF\r\n";
    // No free block at all, so even the lock file cannot be made.
    QTest::newRow("save with no room even for the lock")
        << "full:0" << QStringList{"save", "#ABCDEF"} << true << "failed"
        << QStringList{list, noSpace} << QByteArray();
    // One free block, which the lock file takes, so the shortened list has nowhere to go.
    QTest::newRow("delete on a full disk")
        << "full:1" << QStringList{"delete", "#100000"} << true << "failed"
        << QStringList{"Cannot rewrite", list, noSpace} << QByteArray();
    // The list without #100000 is still 4,086 bytes, far past a 2,000-byte limit.
    QTest::newRow("delete under a file size limit, Russian")
        << "fsize:2000" << QStringList{"delete", "#100000"} << false << "failed"
        << QStringList{"Не удалось перезаписать", list, "Файл слишком велик"} << QByteArray();
    QTest::newRow("custom colours on a full disk")
        << "full:1" << QStringList{"custom"} << true << "failed"
        << QStringList{"Cannot write", "CustomColors.ini", noSpace} << QByteArray();
    QTest::newRow("custom colours under a file size limit")
        << "fsize:300" << QStringList{"custom"} << true << "failed"
        << QStringList{"CustomColors.ini", tooLarge} << QByteArray();
    QTest::newRow("settings at exit on a full disk")
        << "full:1" << QStringList{"settings"} << true << "failed"
        << QStringList{"Cannot store the settings in", "Zelmo.ini", noSpace} << QByteArray();
    QTest::newRow("settings at exit on a full disk, Russian")
        << "full:0" << QStringList{"settings"} << false << "failed"
        << QStringList{"Не удалось сохранить настройки в", "Zelmo.ini",
                       "На устройстве не осталось свободного места"}
        << QByteArray();
    // tntmp.html is written in the run-time directory, which RunDriver points at the profile, so
    // the full disk reaches it too.
    QTest::newRow("saved colours page on a full run-time directory")
        << "full:0" << QStringList{"page"} << true << "failed"
        << QStringList{"tntmp.html", noSpace} << QByteArray();
    QTest::newRow("read-only profile: save")
        << "read-only" << QStringList{"save", "#ABCDEF"} << true << "failed"
        << QStringList{list, readOnly} << QByteArray();
    QTest::newRow("read-only profile: delete, Russian")
        << "read-only" << QStringList{"delete", "#100000"} << false << "failed"
        << QStringList{list, "Файловая система доступна только для чтения"} << QByteArray();
    QTest::newRow("read-only profile: custom colours")
        << "read-only" << QStringList{"custom"} << true << "failed"
        << QStringList{"CustomColors.ini", readOnly} << QByteArray();
    QTest::newRow("read-only profile: settings at exit")
        << "read-only" << QStringList{"settings"} << true << "failed"
        << QStringList{"Zelmo.ini", readOnly} << QByteArray();
}

void TestFullDisk::changeUnderFault() {
    QFETCH(QString, fault);
    QFETCH(QStringList, operation);
    QFETCH(bool, english);
    QFETCH(QString, status);
    QFETCH(QStringList, message);
    QFETCH(QByteArray, newList);

    QTemporaryDir profile;
    QVERIFY(profile.isValid());
    QVERIFY(QFile::setPermissions(profile.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner));
    QVERIFY(WriteAll(profile.filePath(QStringLiteral("SavedColors.ini")), BlockFullList()));
    QVERIFY(WriteAll(profile.filePath(QStringLiteral("CustomColors.ini")),
                     CustomColorBlockText(DefaultCustomColorBlock())));
    QVERIFY(WriteAll(profile.filePath(QStringLiteral("config/Zelmo.ini")), BlockFullSettings()));
    // Every expected end state is built from this snapshot taken before the driver runs.
    const Snapshot before = TakeSnapshot(profile.path());

    const Outcome outcome =
        RunDriver(profile.path(), QStringList{fault} + operation, english);
    if (outcome.exitCode == kCannotSetUp) {
        QSKIP(qPrintable(QStringLiteral("this fault needs a mount namespace of its own "
                                        "(unshare -m, as root): ") +
                         outcome.errors.trimmed()));
    }
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.errors));
    QCOMPARE(outcome.status, status);
    // Each part is searched from where the previous one was found, so the parts must appear in the
    // listed order.
    qsizetype at = 0;
    for (const QString& part : message) {
        at = outcome.message.indexOf(part, at);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("\"%1\" not in: %2").arg(part, outcome.message)));
    }

    Snapshot expected = before;
    // Only the row that saves with room gives a new list; every other row expects the profile
    // exactly as before, with no extra files.
    if (!newList.isEmpty()) {
        expected.insert(QStringLiteral("SavedColors.ini"), newList);
    }
    const Snapshot after = TakeSnapshot(profile.path());
    // Comparing whole snapshots catches a changed file and a leftover file alike.
    QVERIFY2(after == expected, qPrintable(QStringLiteral("files after: %1; expected: %2")
                                               .arg(Describe(after), Describe(expected))));
}

QTEST_GUILESS_MAIN(TestFullDisk)
#include "test_full_disk.moc"
