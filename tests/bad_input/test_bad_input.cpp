// Every input the program reads from outside, in one table: the settings, the
// saved colours list, the custom colours file, typed text, the two pages'
// addresses and the environment that says where all of them live.
//
// Each case runs in a child process of this executable, in a sandbox of its
// own. The parent asserts that the child ended normally (no crash), within its
// time (no hang), reported the documented fallback, and that no saved colour
// was lost.

#include "tests/bad_input/BadInputCases.h"

#include "core/SavedColors.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lines of the list that the program counts as colours.
QStringList ListedLines(const QByteArray& bytes) {
    // Latin-1 maps each byte to one character, so no byte sequence is rejected or merged. Empty
    // lines are dropped, so doubled or trailing line breaks don't count as colours.
    QStringList lines = SplitAtCrLf(QString::fromLatin1(bytes));
    lines.removeAll(QString());
    return lines;
}

// True when every line of `before` other than `removed` is still in `after`,
// in its order.
bool NoColorLost(const QStringList& before, const QStringList& after, const QString& removed) {
    // Each search starts just past the previous match, so kept lines must stay in their relative
    // order and each duplicate needs its own occurrence. For example, before A,B,C with B removed
    // and after C,A fails: A is found at 1, and C is then sought from 2.
    qsizetype at = 0;
    for (const QString& line : before) {
        if (line == removed) {
            continue;
        }
        at = after.indexOf(line, at);
        if (at < 0) {
            return false;
        }
        ++at;
    }
    return true;
}

// Builds a private tree for one case: a profile, runtime, cache and config directory, and a plain
// file to put where a directory is expected. It writes the list, settings and input files the case
// reads and prepares the child's environment to point at them. placeFiles then bends one location
// per Place. The object must outlive the child, since it holds any lock the case needs and owns
// the temporary directory.
class Sandbox {
public:
    explicit Sandbox(const BadInputCase& c) : m_case(c) {}

    bool prepare() {
        const QString root = m_dir.path();
        m_profile = root + QStringLiteral("/profile");
        const QString runtime = root + QStringLiteral("/runtime");
        const QString cache = root + QStringLiteral("/cache");
        const QString config = root + QStringLiteral("/config");
        const QString aFile = root + QStringLiteral("/a-file");
        for (const QString& directory : {m_profile, runtime, cache, config}) {
            if (!QDir().mkpath(directory)) {
                return false;
            }
        }
        // Owner-only rights (0700) on the runtime directory, so only RuntimeOpenToOthers opens it
        // to others.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!WriteBytes(aFile, "not a directory")) {
            return false;
        }

        const QByteArray input = Bytes(m_case.input);
        // List-input cases write their input as the list, and every other case starts from kList;
        // this is the baseline the parent checks for lost colours.
        m_listBefore = UsesListInput(m_case.source) ? input : Bytes(kList);
        if (!WriteBytes(listPath(), m_listBefore)) {
            return false;
        }
        // settingsFile() is empty for sources that read no settings, so those cases start with an
        // empty settings file.
        if (!WriteBytes(config + QStringLiteral("/Zelmo.ini"), settingsFile())) {
            return false;
        }
        // The custom colours input is written only when placeFiles won't create a directory or
        // pipe at that path itself, since mkpath or mkfifo would then meet an existing file.
        if (m_case.source == Source::CustomColorsRead && m_case.place != Place::CustomIsDirectory &&
            m_case.place != Place::CustomIsPipe &&
            !WriteBytes(m_profile + QStringLiteral("/CustomColors.ini"), input)) {
            return false;
        }
        // Palette input is written only for Normal; the other palette places make that path a
        // directory, a pipe or a sparse file instead.
        if (m_case.source == Source::PaletteImport && m_case.place == Place::Normal &&
            !WriteBytes(palettePath(), input)) {
            return false;
        }

        // Starts from the parent's environment and points every location variable into the
        // sandbox. offscreen lets widgets be created without a display. English UTF-8, with the
        // LC_ and LANGUAGE overrides removed, fixes how numbers and messages are formatted.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("USERPROFILE"), m_profile);
        m_environment.insert(QStringLiteral("HOME"), m_profile);
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"}) {
            m_environment.remove(QString::fromLatin1(name));
        }
        // placeFiles runs last, so its changes to the environment override those made above.
        return placeFiles(root, aFile);
    }

    QString listPath() const { return m_profile + QStringLiteral("/SavedColors.ini"); }
    QString palettePath() const { return m_profile + u'/' + QString::fromLatin1(m_case.extra); }
    QByteArray listBefore() const { return m_listBefore; }
    const QProcessEnvironment& environment() const { return m_environment; }

    ~Sandbox() {
        // Let the temporary directory go even where a case took the rights away.
        QFile::setPermissions(m_profile, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    // For SettingValue, writes a single [window] entry named by extra. For example, extra "OnTop"
    // and input "yes" give "[window]\nOnTop=yes\n". The kMegabyteOfNines input is replaced by 1 <<
    // 20 (1,048,576) nines built here.
    QByteArray settingsFile() const {
        const QByteArray input = Bytes(m_case.input);
        switch (m_case.source) {
        case Source::SettingValue: {
            const QByteArray value =
                m_case.input == kMegabyteOfNines ? QByteArray(1 << 20, '9') : input;
            return "[window]\n" + QByteArray(m_case.extra) + '=' + value + '\n';
        }
        case Source::SettingsFile:
        case Source::MainWindowLoad:
            return input;
        case Source::TypedText:
            return Bytes(kStartSettings);
        default:
            return QByteArray();
        }
    }

    // Applies the case's Place once the normal tree exists; each branch returns whether its setup
    // succeeded, and a value outside the listed places returns false, so prepare fails.
    bool placeFiles(const QString& root, const QString& aFile) {
        const QString missing = root + QStringLiteral("/missing");
        switch (m_case.place) {
        case Place::Normal:
            return true;
        case Place::NoProfile:
            m_environment.remove(QStringLiteral("USERPROFILE"));
            m_environment.remove(QStringLiteral("HOME"));
            return true;
        // Only USERPROFILE becomes relative; HOME still holds the sandbox profile's absolute path.
        case Place::RelativeProfile:
            m_environment.insert(QStringLiteral("USERPROFILE"), QStringLiteral("profile"));
            return true;
        case Place::MissingProfile:
            m_environment.insert(QStringLiteral("USERPROFILE"), missing);
            m_environment.insert(QStringLiteral("HOME"), missing);
            return true;
        case Place::ProfileIsFile:
            m_environment.insert(QStringLiteral("USERPROFILE"), aFile);
            m_environment.insert(QStringLiteral("HOME"), aFile);
            return true;
        case Place::ListIsDirectory:
        case Place::ListIsPipe:
        case Place::ListIsDevice: {
            // A profile of its own, so that the parent never reads the odd list.
            const QString other = root + QStringLiteral("/other");
            m_environment.insert(QStringLiteral("USERPROFILE"), other);
            const QString list = other + QStringLiteral("/SavedColors.ini");
            if (m_case.place == Place::ListIsDirectory) {
                // mkpath creates "other" and a directory named like the list in one step.
                return QDir().mkpath(list);
            }
            if (!QDir().mkpath(other)) {
                return false;
            }
            if (m_case.place == Place::ListIsPipe) {
                return ::mkfifo(QFile::encodeName(list).constData(), 0600) == 0;
            }
            // A symbolic link to /dev/zero, so reading the list yields zero bytes without end.
            return QFile::link(QStringLiteral("/dev/zero"), list);
        }
        case Place::CustomIsDirectory:
            return QDir().mkpath(m_profile + QStringLiteral("/CustomColors.ini"));
        case Place::CustomIsPipe:
            return ::mkfifo(QFile::encodeName(m_profile + QStringLiteral("/CustomColors.ini"))
                                .constData(),
                            0600) == 0;
        case Place::ListLocked:
        case Place::CustomLocked:
            // Held by this process, which runs all the while the case does.
            m_heldLock = std::make_unique<QLockFile>(
                (m_case.place == Place::ListLocked
                     ? listPath()
                     : m_profile + QStringLiteral("/CustomColors.ini")) +
                QStringLiteral(".lock"));
            // tryLock(0) gives up at once rather than waiting when the lock can't be taken.
            return m_heldLock->tryLock(0);
        // Leaves an empty lock file, dated two seconds back, that no process holds; the file
        // closes when lock goes out of scope.
        case Place::ListLockLeftEmpty: {
            QFile lock(listPath() + QStringLiteral(".lock"));
            return lock.open(QIODevice::WriteOnly) &&
                   lock.setFileTime(QDateTime::currentDateTime().addSecs(-2),
                                    QFileDevice::FileModificationTime);
        }
        case Place::ReadOnlyProfile:
            // Read and search only, so files in the profile can be read but nothing can be created
            // or replaced there.
            return QFile::setPermissions(m_profile, QFile::ReadOwner | QFile::ExeOwner);
        case Place::ConfigMissing:
            m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                                 missing + QStringLiteral("/config"));
            return true;
        case Place::ConfigUnderFile:
            m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                                 aFile + QStringLiteral("/config"));
            return true;
        case Place::RuntimeOpenToOthers:
            // 0x7777 sets every read, write and execute flag for owner, user, group and others in
            // Qt's permission mask.
            return QFile::setPermissions(root + QStringLiteral("/runtime"),
                                         QFileDevice::Permissions(0x7777));
        case Place::RuntimeRelative:
            m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("runtime"));
            return true;
        case Place::RuntimeUnset:
            m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            return true;
        case Place::CacheUnderFile:
            // The runtime variable is removed as well, so the only location left is the cache,
            // which here lies under a plain file.
            m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            m_environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                                 aFile + QStringLiteral("/cache"));
            return true;
        case Place::PaletteIsDirectory:
            return QDir().mkpath(palettePath());
        case Place::PaletteIsPipe:
            return ::mkfifo(QFile::encodeName(palettePath()).constData(), 0600) == 0;
        case Place::PaletteOf50MB: {
            // Sparse: the size is what counts, and a reader that ignored it
            // would find binary zeros and say so instead.
            QFile file(palettePath());
            // 50 << 20 is 52,428,800 bytes; resize extends the file without writing any data.
            return file.open(QIODevice::WriteOnly) && file.resize(50 << 20);
        }
        }
        return false;
    }

    const BadInputCase& m_case;
    QTemporaryDir m_dir;
    QString m_profile;
    QByteArray m_listBefore;
    QProcessEnvironment m_environment;
    // Held until the Sandbox is destroyed, so the lock stays taken for the child's whole run.
    std::unique_ptr<QLockFile> m_heldLock;
};

// The line a case means to delete, which is then no loss.
QString RemovedLine(const BadInputCase& c, const QString& report) {
    if (c.source == Source::SavedListDelete) {
        return QString::fromLatin1(c.extra);
    }
    if (c.source == Source::SavedPageAddress && report.startsWith(u"delete ")) {
        // A report "delete X: reopen" gives X: mid(7) skips "delete ", and the part up to the
        // first colon is the target.
        return report.mid(7).section(u':', 0, 0);
    }
    return QString();
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void badInput_data();
    void badInput();
};

void TestBadInput::badInput_data() {
    QTest::addColumn<int>("index");
    // One row per case, named after it and carrying only its index, which the child receives on
    // its command line.
    for (int i = 0; i < int(BadInputCases().size()); ++i) {
        QTest::newRow(BadInputCases()[i].name) << i;
    }
}

// Runs one case from the parent's side. It builds the sandbox and reruns this executable with
// "--case index" in that environment. It then checks the exit, the report and the saved list.
void TestBadInput::badInput() {
    QFETCH(int, index);
    const BadInputCase& c = BadInputCases()[index];
    // File modes don't bind root, so a read-only profile would not refuse its writes.
    if (c.place == Place::ReadOnlyProfile && ::geteuid() == 0) {
        QSKIP("file modes do not bind root");
    }
    Sandbox sandbox(c);
    QVERIFY(sandbox.prepare());

    QProcess child;
    child.setProcessEnvironment(sandbox.environment());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--case"), QString::number(index)});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    // Generous for the sanitizer build; a case takes well under a second.
    if (!child.waitForFinished(30'000)) {
        // Kills and then waits, so the hung child is reaped before the test fails.
        child.kill();
        child.waitForFinished();
        QFAIL("the case hangs");
    }
    const QByteArray errors = child.readAllStandardError();
    // The child's standard error becomes the failure message, so a crash or assertion shows what
    // the child printed.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             errors.constData());
    const QString report = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QCOMPARE(report, QString::fromUtf8(c.expected));

    // A missing or unreadable list counts as empty, which fails the loss check whenever the list
    // had lines to keep.
    const QByteArray listAfter = ReadBytes(sandbox.listPath()).value_or(QByteArray());
    const QString removed = RemovedLine(c, report);
    QVERIFY2(NoColorLost(ListedLines(sandbox.listBefore()), ListedLines(listAfter), removed),
             listAfter.constData());
    // A newly saved line is required at listPath only in these two places; the other places
    // redirect or restrict the profile.
    const bool listInProfile = c.place == Place::Normal || c.place == Place::RelativeProfile;
    if (c.source == Source::SavedListSave && report == u"saved" && listInProfile) {
        QVERIFY(ListedLines(listAfter).contains(QString::fromLatin1(c.extra)));
    }
    if (removed.isEmpty() && c.source != Source::SavedListSave) {
        // Nothing that only reads may change the list at all.
        QCOMPARE(listAfter, sandbox.listBefore());
    }
}

// Given "--case N", the executable acts as the child. It returns 2 when N is outside the table;
// otherwise it prints the report as one UTF-8 line and returns 0. Any other command line runs the
// Qt test.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--case") == 0) {
        // The child needs a full QApplication as well, because the main window cases create
        // widgets.
        QApplication app(argc, argv);
        const int index = QByteArray(argv[2]).toInt();
        if (index < 0 || index >= int(BadInputCases().size())) {
            return 2;
        }
        const QString report = RunBadInputCase(BadInputCases()[index]);
        std::printf("%s\n", report.toUtf8().constData());
        return 0;
    }
    QApplication app(argc, argv);
    TestBadInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_bad_input.moc"
