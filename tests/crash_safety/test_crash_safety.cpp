// Kills a process that keeps rewriting a list file, many times over, at random
// moments: the file must always hold the whole old list or the whole new one.

#include "core/CustomColors.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

namespace {

QByteArray ReadAll(const QString& path) {
    return ReadBytes(path).value_or(QByteArray("<missing>"));
}

// A list long enough that a rewrite takes a while: 500 colours.
QByteArray LongList() {
    QByteArray list;
    for (int i = 0; i < 500; ++i) {
        list += '#' + QByteArray::number(0x100000 + i * 2711, 16).toUpper() + "\r\n";
    }
    return list;
}

QByteArray InvertedDefaultsText() {
    CustomColorBlock block = DefaultCustomColorBlock();
    for (auto& byte : block) {
        byte = quint8(255 - byte);
    }
    return CustomColorBlockText(block);
}

// In memory where there is /dev/shm: each change takes a lock file, which
// QLockFile flushes to the disk; on a slow disk no kill would land after a
// change.
QString ProfileTemplate() {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    return memory.isDir() && memory.isWritable() ? QStringLiteral("/dev/shm/tintel-test-XXXXXX")
                                                 : QDir::tempPath() + QStringLiteral("/tintel-test-XXXXXX");
}

int Kills() {
    const int kills = qEnvironmentVariableIntValue("TINTEL_CRASH_SAFETY_KILLS");
    return kills > 0 ? kills : 200;
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void killedWhileRewriting_data();
    void killedWhileRewriting();
};

void TestCrashSafety::killedWhileRewriting_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("oldList");
    QTest::addColumn<QByteArray>("newList");
    const QByteArray list = LongList();
    QTest::newRow("saved colours") << "saved"
                                   << "SavedColors.ini" << list + "#C0FFEE\r\n"
                                   << list;
    QTest::newRow("custom colours")
        << "custom"
        << "CustomColors.ini" << CustomColorBlockText(DefaultCustomColorBlock())
        << InvertedDefaultsText();
}

void TestCrashSafety::killedWhileRewriting() {
    QFETCH(QString, mode);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, oldList);
    QFETCH(QByteArray, newList);

    QTemporaryDir profile(ProfileTemplate());
    QVERIFY(profile.isValid());
    const QString path = profile.filePath(fileName);
    QVERIFY(WriteBytes(path, oldList));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("USERPROFILE"), profile.path());
    environment.insert(QStringLiteral("HOME"), profile.path());

    int seenOld = 0;
    int seenNew = 0;
    const int kills = Kills();
    for (int run = 0; run < kills; ++run) {
        QProcess driver;
        driver.setProcessEnvironment(environment);
        driver.start(QStringLiteral(TINTEL_CRASH_SAFETY_DRIVER), {mode});
        QVERIFY2(driver.waitForReadyRead(30'000), "the driver did not start");
        // A kill anywhere in the two rounds after the first: both lists stand
        // about as long, whether the build is slow (sanitizers, a busy machine)
        // or fast.
        QElapsedTimer round;
        round.start();
        QByteArray said = driver.readAllStandardOutput();
        while (!said.contains("round")) {
            QVERIFY2(driver.waitForReadyRead(30'000), "the driver did not finish a round");
            said += driver.readAllStandardOutput();
        }
        const qint64 roundMicroseconds = std::max<qint64>(1, round.nsecsElapsed() / 1000);
        std::this_thread::sleep_for(std::chrono::microseconds(
            QRandomGenerator::global()->bounded(2 * roundMicroseconds)));
        driver.kill(); // SIGKILL
        QVERIFY(driver.waitForFinished(30'000));
        QVERIFY2(driver.exitStatus() == QProcess::CrashExit,
                 qPrintable(QStringLiteral("the driver stopped by itself: ") +
                            QString::fromLocal8Bit(driver.readAllStandardError())));

        const QByteArray content = ReadAll(path);
        if (content == oldList) {
            ++seenOld;
        } else if (content == newList) {
            ++seenNew;
        } else {
            QFAIL(qPrintable(QStringLiteral("after kill %1 the file holds %2 bytes that are "
                                            "neither list: %3")
                                 .arg(run + 1)
                                 .arg(content.size())
                                 .arg(QString::fromLatin1(content.right(40).toPercentEncoding()))));
        }
    }
    // A rewrite cut short leaves its unfinished new file beside the list.
    const qsizetype leftOver = QDir(profile.path()).entryList(QDir::Files).size() - 1;
    qInfo("%s: %d kills, old list %d times, new list %d times, %lld unfinished files left",
          qPrintable(mode), kills, seenOld, seenNew, qlonglong(leftOver));
    // Both states turn up, so the kills did land while the file was changing.
    QVERIFY(seenOld > 0 && seenNew > 0);
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "test_crash_safety.moc"
