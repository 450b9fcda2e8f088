// Two Tintel processes changing one saved colours list at once: each change
// waits for the other's through the lock beside the list, so none is lost or
// doubled; a lock whose process has ended is taken over, and one still held
// makes a change give up after a second without touching the list.

#include "core/Language.h"
#include "core/SavedColors.h"
#include "core/UserFileLock.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each driver makes this many saves and this many deletes, so the list starts with 2 × 500 churn
// colours after the kept ones and should end with 2 × 500 saved ones.
constexpr int kChanges = 500;

// The driver's colours: process `id` saves #ii A nnn and deletes #ii D nnn.
QString ChurnColor(int id, bool saved, int n) {
    // Two hex digits of id, then A or D, then three hex digits of n, uppercased: id 1, saved, n 26
    // gives #01A01A. Three digits hold n up to 4095, and the middle digit keeps a saved colour
    // from ever equalling a deleted one.
    return QStringLiteral("#%1%2%3")
        .arg(id, 2, 16, QLatin1Char('0'))
        .arg(saved ? 0xA : 0xD, 1, 16)
        .arg(n, 3, 16, QLatin1Char('0'))
        .toUpper();
}

// Neither driver touches these; they must still open the list, in this order, after all the
// changes.
const QStringList kKept{"#112233", "#AABBCC", "#FF4500"};

// Every line, the last included, ends in CR LF, the form the checks below require of the list
// after the drivers finish.
QByteArray ListText(const QStringList& lines) {
    QByteArray text;
    for (const QString& line : lines) {
        text += line.toLatin1() + "\r\n";
    }
    return text;
}

// A missing or unreadable list reads as empty bytes, so the comparisons below fail rather than
// stop the test.
QByteArray ReadAll(const QString& path) {
    return ReadBytes(path).value_or(QByteArray());
}

// In memory where there is /dev/shm: QLockFile flushes every lock file to the
// disk, which makes the thousands of changes here slow on a real one.
QString ProfileTemplate() {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    return memory.isDir() && memory.isWritable() ? QStringLiteral("/dev/shm/tintel-test-XXXXXX")
                                                 : QDir::tempPath() + QStringLiteral("/tintel-test-XXXXXX");
}

} // namespace

class TestConcurrentWriters : public QObject {
    Q_OBJECT
private slots:
    // Messages produced in this process, such as the save error checked below, then come out in
    // English.
    void initTestCase() { UseEnglish = true; }
    void init();
    void twoProcessesSaveAndDelete();
    void heldLockMakesAChangeGiveUp();
    void lockOfAnEndedProcessIsTakenOver();

private:
    void startDriver(QProcess& driver, const QStringList& arguments);
    QString listPath() const { return m_profile->filePath(QStringLiteral("SavedColors.ini")); }

    // Replaced in each init, so every test function starts from a fresh profile and the previous
    // directory goes away with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_profile;
};

void TestConcurrentWriters::init() {
    m_profile = std::make_unique<QTemporaryDir>(ProfileTemplate());
    QVERIFY(m_profile->isValid());
    // The SavedColors calls made in this process and the drivers, which inherit this environment
    // through systemEnvironment, all resolve the same list.
    qputenv("USERPROFILE", QFile::encodeName(m_profile->path()));
    qputenv("HOME", QFile::encodeName(m_profile->path()));
}

void TestConcurrentWriters::startDriver(QProcess& driver, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TINTEL_ENGLISH"), QStringLiteral("1"));
    driver.setProcessEnvironment(environment);
    // The driver's first argument is where test_full_disk passes a fault such as full:2; here it
    // is none, so the driver runs without one.
    driver.start(QStringLiteral(TINTEL_USER_FILES_DRIVER), QStringList{"none"} + arguments);
}

void TestConcurrentWriters::twoProcessesSaveAndDelete() {
    // before holds the kept colours plus every colour the drivers delete; expected holds the kept
    // colours plus every colour they save.
    QStringList before = kKept;
    QStringList expected = kKept;
    for (int n = 0; n < kChanges; ++n) {
        for (int id : {1, 2}) {
            before << ChurnColor(id, false, n);
            expected << ChurnColor(id, true, n);
        }
    }
    QVERIFY(WriteBytes(listPath(), ListText(before)));

    QElapsedTimer clock;
    clock.start();
    QProcess first;
    QProcess second;
    startDriver(first, {"churn", "1", QString::number(kChanges)});
    startDriver(second, {"churn", "2", QString::number(kChanges)});
    for (QProcess* driver : {&first, &second}) {
        // The two waits run one after the other, so the second driver gets whatever of the 120
        // seconds the first left over.
        QVERIFY(driver->waitForFinished(120'000));
        // A driver that failed or printed anything but done first fails here, with its stderr as
        // the message.
        QVERIFY2(driver->exitCode() == 0 && driver->readAllStandardOutput().startsWith("done"),
                 driver->readAllStandardError().constData());
    }
    qInfo("%d saves and %d deletes in each of two processes: %lld ms", kChanges, kChanges,
          qlonglong(clock.elapsed()));

    const QByteArray after = ReadAll(listPath());
    // A list that does not end in CR LF had its last write cut off or mixed with another.
    QVERIFY2(after.endsWith("\r\n"), "the list ends in a broken line");
    QStringList lines = SplitAtCrLf(QString::fromLatin1(after));
    lines.removeLast(); // after the last CR LF
    // A write torn or interleaved by the other process would leave a line that is not exactly #
    // and six uppercase hex digits.
    static const QRegularExpression colorLine(QStringLiteral("^#[0-9A-F]{6}$"));
    for (const QString& line : lines) {
        QVERIFY2(colorLine.match(line).hasMatch(), qPrintable(QStringLiteral("line: ") + line));
    }
    // expected has no duplicates, so equal sets together with equal counts prove no colour appears
    // twice and no deleted one remains.
    QCOMPARE(lines.size(), expected.size()); // nothing doubled
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()),
             QSet<QString>(expected.begin(), expected.end())); // nothing lost
    QCOMPARE(lines.mid(0, kKept.size()), kKept);
}

void TestConcurrentWriters::heldLockMakesAChangeGiveUp() {
    const QByteArray list = ListText(kKept);
    QVERIFY(WriteBytes(listPath(), list));
    QProcess holder;
    startDriver(holder, {"hold-lock"});
    // The holder must report locked before the changes below start, so both run while the lock is
    // certainly held.
    QVERIFY(holder.waitForReadyRead(30'000));
    QVERIFY(holder.readAllStandardOutput().startsWith("locked"));

    QElapsedTimer clock;
    clock.start();
    const SaveResult saved = SaveColorLine(QStringLiteral("#ABCDEF"));
    const qint64 waited = clock.elapsed();
    const DeleteResult deleted = DeleteColorLine(QStringLiteral("#112233"));
    // Killed only after both changes were tried, so neither could find the lock free.
    holder.kill();
    holder.waitForFinished();

    QCOMPARE(int(saved.status), int(SaveResult::Failed));
    QCOMPARE(int(deleted.status), int(DeleteResult::Failed));
    QVERIFY2(saved.error.contains(QStringLiteral("SavedColors.ini is being changed by another")),
             qPrintable(saved.error));
    // The save must have waited about the whole lock wait, at most 50 ms less, before giving up,
    // rather than failing at once.
    QVERIFY2(waited >= kUserFileLockWait.count() - 50, qPrintable(QString::number(waited)));
    QCOMPARE(ReadAll(listPath()), list);
}

void TestConcurrentWriters::lockOfAnEndedProcessIsTakenOver() {
    QVERIFY(WriteBytes(listPath(), ListText(kKept)));
    QProcess holder;
    startDriver(holder, {"hold-lock"});
    QVERIFY(holder.waitForReadyRead(30'000));
    QVERIFY(holder.readAllStandardOutput().startsWith("locked"));
    holder.kill(); // SIGKILL: the lock file stays behind
    QVERIFY(holder.waitForFinished());
    // The dead holder's lock file is still there, so the save below must take over a stale lock
    // rather than find none.
    QVERIFY(QFile::exists(listPath() + QStringLiteral(".lock")));

    const SaveResult saved = SaveColorLine(QStringLiteral("#ABCDEF"));
    QVERIFY2(saved.status == SaveResult::Saved, qPrintable(saved.error));
    QCOMPARE(ReadAll(listPath()), ListText(kKept + QStringList{"#ABCDEF"}));
    // After a successful save no lock file is left beside the list.
    QVERIFY(!QFile::exists(listPath() + QStringLiteral(".lock")));
}

QTEST_GUILESS_MAIN(TestConcurrentWriters)
#include "test_concurrent_writers.moc"
