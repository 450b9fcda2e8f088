/*
 * Tests for the saved colours list in SavedColors.ini, including where it lives. Other checks
 * cover how its text splits into lines, how lines are matched and formatted, and how SaveColorLine
 * and DeleteColorLine rewrite the file. badInput adds foreign files and broken profiles. init
 * gives every test a fresh temporary directory and points USERPROFILE, HOME and the XDG locations
 * at it through an EnvGuard. cleanup restores the variables before the directory is deleted.
 * ColorTokens reduces file bytes to a sorted set of colours, so badInput can check that no colour
 * was lost.
 */
#include "core/SavedColors.h"

#include "tests/core/CollectionsTestSupport.h"
#include "core/CustomColors.h"
#include "core/SavedColorsPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>
#include <unistd.h>

namespace {

// Every "#" and six hex digits in the bytes, sorted, without repeats.
std::vector<QByteArray> ColorTokens(const QByteArray& bytes) {
    std::vector<QByteArray> tokens;
    // The "i + 7 <= size" bound keeps the six looked-at digits inside the bytes. Only the first
    // six digits are taken, so "#1234567" yields "#123456".
    for (qsizetype i = 0; i + 7 <= bytes.size(); ++i) {
        if (bytes[i] != '#') {
            continue;
        }
        qsizetype digits = 0;
        // The cast keeps a negative char out of std::isxdigit, which is undefined for such values.
        while (digits < 6 && std::isxdigit(quint8(bytes[i + 1 + digits]))) {
            ++digits;
        }
        if (digits == 6) {
            tokens.push_back(bytes.mid(i, 7));
        }
    }
    // Sorting and removing repeats are what std::includes and std::binary_search in badInput
    // require.
    std::sort(tokens.begin(), tokens.end());
    tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
    return tokens;
}

} // namespace

class TestSavedColors : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void profileFile_data();
    void profileFile();
    void splitAtCrLf_data();
    void splitAtCrLf();
    void containsLineIsExact();
    void savedColorLine_data();
    void savedColorLine();

    void save_data();
    void save();
    void remove_data();
    void remove();
    void deletingFromAMissingListFails();

    void badInput_data();
    void badInput();

private:
    // This matches the list's location only while the profile variables set in init are in force.
    QString listPath() const { return m_profile->filePath(QStringLiteral("SavedColors.ini")); }
    void writeList(const QByteArray& bytes) { QVERIFY(WriteBytes(listPath(), bytes)); }

    // Held by pointer, so init can make fresh ones for each test and cleanup can drop them in a
    // set order.
    std::unique_ptr<QTemporaryDir> m_profile;
    std::unique_ptr<EnvGuard> m_env;
};

void TestSavedColors::init() {
    m_profile = std::make_unique<QTemporaryDir>();
    QVERIFY(m_profile->isValid());
    m_env = std::make_unique<EnvGuard>();
    // Both profile variables point at the same directory, so the list's expected place is the same
    // whichever one is used.
    m_env->set("USERPROFILE", m_profile->path());
    m_env->set("HOME", m_profile->path());
    // Runtime and cache locations are also pointed inside the temporary profile, so whatever lands
    // there is removed with it.
    m_env->set("XDG_RUNTIME_DIR", m_profile->path());
    m_env->set("XDG_CACHE_HOME", m_profile->filePath(QStringLiteral("cache")));
}

void TestSavedColors::cleanup() {
    m_env.reset();
    m_profile.reset();
}

void TestSavedColors::profileFile_data() {
    // An empty string is a real, set-but-empty value, not an unset one.
    QTest::addColumn<QString>("userProfile"); // "-" for unset
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");
    // USERPROFILE wins when it is set, absolute and not empty. Otherwise HOME is used, and when
    // neither is usable the result is an empty path.
    QTest::newRow("USERPROFILE first") << "/p/user"
                                       << "/p/home"
                                       << "/p/user/SavedColors.ini";
    QTest::newRow("HOME without USERPROFILE") << "-"
                                              << "/p/home"
                                              << "/p/home/SavedColors.ini";
    QTest::newRow("empty USERPROFILE") << ""
                                       << "/p/home"
                                       << "/p/home/SavedColors.ini";
    QTest::newRow("relative USERPROFILE") << "profile"
                                          << "/p/home"
                                          << "/p/home/SavedColors.ini";
    // A trailing slash does not double the separator.
    QTest::newRow("trailing slash") << "/p/user/"
                                    << "-"
                                    << "/p/user/SavedColors.ini";
    // A profile at the root gives "/SavedColors.ini".
    QTest::newRow("root as profile") << "-"
                                     << "/"
                                     << "/SavedColors.ini";
    QTest::newRow("neither set") << "-"
                                 << "-"
                                 << "";
    QTest::newRow("both relative") << "a"
                                   << "b"
                                   << "";
}

void TestSavedColors::profileFile() {
    QFETCH(QString, userProfile);
    QFETCH(QString, home);
    QFETCH(QString, expected);
    const auto apply = [this](const char* name, const QString& value) {
        if (value == u"-") {
            // The EnvGuard restores every variable it changed once cleanup resets it.
            m_env->unset(name);
        } else {
            m_env->set(name, value);
        }
    };
    apply("USERPROFILE", userProfile);
    apply("HOME", home);
    QCOMPARE(SavedColorsFile(), expected);
    QString custom = expected;
    // CustomColorsFile follows the same rules and differs only in the file name, so an empty
    // expected path stays empty.
    custom.replace(QStringLiteral("SavedColors.ini"), QStringLiteral("CustomColors.ini"));
    QCOMPARE(CustomColorsFile(), custom);
}

void TestSavedColors::splitAtCrLf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    // A final CR LF leaves an empty last piece, yet an empty text gives no pieces at all.
    QTest::newRow("written by the program") << "#FF4500\r\n#FFFFFF\r\n"
                                            << QStringList{"#FF4500", "#FFFFFF", ""};
    QTest::newRow("0 bytes") << "" << QStringList{};
    QTest::newRow("no final CR LF") << "#FF4500" << QStringList{"#FF4500"};
    QTest::newRow("blank line") << "#A\r\n\r\n" << QStringList{"#A", "", ""};
    // Only the CR LF pair splits; a lone LF or CR stays inside the piece.
    QTest::newRow("LF and CR are no break") << "#A\n#B\r#C" << QStringList{"#A\n#B\r#C"};
}

void TestSavedColors::splitAtCrLf() {
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(SplitAtCrLf(text), pieces);
}

void TestSavedColors::containsLineIsExact() {
    // Matching is exact and case-sensitive over the whole line. An empty entry matches an empty
    // line, but an empty list contains nothing.
    const QStringList lines{"#ff4500", "#FFFFFF", ""};
    QVERIFY(ContainsLine(lines, u"#FFFFFF"));
    QVERIFY(ContainsLine(lines, u""));
    QVERIFY(!ContainsLine(lines, u"#FF4500"));
    QVERIFY(!ContainsLine(lines, u"#FFFFF"));
    QVERIFY(!ContainsLine({}, u""));
}

void TestSavedColors::savedColorLine_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("line");
    QTest::newRow("orange red") << 255 << 69 << 0 << "#FF4500";
    // Each channel is two upper-case hex digits with zero padding: 5, 10, 15 gives "#050A0F".
    QTest::newRow("single digits padded") << 5 << 10 << 15 << "#050A0F";
    QTest::newRow("black") << 0 << 0 << 0 << "#000000";
}

void TestSavedColors::savedColorLine() {
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QString, line);
    QCOMPARE(SavedColorLine(RgbColor{quint8(red), quint8(green), quint8(blue)}), line);
}

void TestSavedColors::save_data() {
    QTest::addColumn<bool>("listExists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("after");
    // The first save creates the file and ends the line with CR LF.
    QTest::newRow("first save creates the file")
        << false << QByteArray() << "#FFFFFF" << int(SaveResult::Saved)
        << QByteArray("#FFFFFF\r\n");
    QTest::newRow("duplicate changes nothing")
        << true << QByteArray("#FF4500\r\n#FFFFFF\r\n") << "#FFFFFF"
        << int(SaveResult::AlreadyListed) << QByteArray("#FF4500\r\n#FFFFFF\r\n");
    // Because matching is case-sensitive, a lower-case entry does not block saving the same colour
    // in upper case.
    QTest::newRow("lower case does not match")
        << true << QByteArray("#ff4500\r\n") << "#FF4500" << int(SaveResult::Saved)
        << QByteArray("#ff4500\r\n#FF4500\r\n");
    QTest::newRow("0-byte file") << true << QByteArray("") << "#FF4500" << int(SaveResult::Saved)
                                 << QByteArray("#FF4500\r\n");
    // A missing final CR LF is added before the new line is appended.
    QTest::newRow("last line without CR LF gets one")
        << true << QByteArray("#00FF00") << "#FF4500" << int(SaveResult::Saved)
        << QByteArray("#00FF00\r\n#FF4500\r\n");
    QTest::newRow("last line without CR LF is found")
        << true << QByteArray("#00FF00\r\n#FF4500") << "#FF4500" << int(SaveResult::AlreadyListed)
        << QByteArray("#00FF00\r\n#FF4500");
    // An LF alone is not a line end here, so a CR LF is still added after it:
    // "#00FF00\n\r\n#FF4500\r\n".
    QTest::newRow("LF-ended last line gets a CR LF")
        << true << QByteArray("#00FF00\n") << "#FF4500" << int(SaveResult::Saved)
        << QByteArray("#00FF00\n\r\n#FF4500\r\n");
    // Saving keeps blank lines, while deleting drops them.
    QTest::newRow("blank lines stay")
        << true << QByteArray("#00FF00\r\n\r\n") << "#FF4500" << int(SaveResult::Saved)
        << QByteArray("#00FF00\r\n\r\n#FF4500\r\n");
}

void TestSavedColors::save() {
    QFETCH(bool, listExists);
    QFETCH(QByteArray, before);
    QFETCH(QString, line);
    QFETCH(int, status);
    QFETCH(QByteArray, after);
    // With listExists false no file is written, so the save has to create it.
    if (listExists) {
        writeList(before);
    }
    const SaveResult result = SaveColorLine(line);
    QCOMPARE(int(result.status), status);
    // The error stays empty for both Saved and AlreadyListed.
    QVERIFY(result.error.isEmpty());
    QCOMPARE(ReadBytes(listPath()).value_or("<missing>"), after);
    // Saving the same colour again is always a duplicate.
    QCOMPARE(int(SaveColorLine(line).status), int(SaveResult::AlreadyListed));
    QCOMPARE(ReadBytes(listPath()).value_or("<missing>"), after);
}

void TestSavedColors::remove_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("after"); // "<missing>" when the file is gone
    // Reopen means lines remain after the delete. The rewrite keeps the other lines in order with
    // CR LF each.
    QTest::newRow("one of two") << QByteArray("#FF4500\r\n#FFFFFF\r\n") << "#FF4500"
                                << int(DeleteResult::Reopen) << QByteArray("#FFFFFF\r\n");
    // Removing the only colour deletes the file and reports ListNowEmpty.
    QTest::newRow("the only colour removes the file")
        << QByteArray("#FF4500\r\n") << "#FF4500" << int(DeleteResult::ListNowEmpty)
        << QByteArray("<missing>");
    QTest::newRow("duplicates both go")
        << QByteArray("#FF4500\r\n#FFFFFF\r\n#FF4500\r\n") << "#FF4500" << int(DeleteResult::Reopen)
        << QByteArray("#FFFFFF\r\n");
    // When the only colour is duplicated, both copies go, but the result is an empty file and a
    // Reopen status, not a deletion.
    QTest::newRow("a duplicated only colour leaves 0 bytes")
        << QByteArray("#FF4500\r\n#FF4500\r\n") << "#FF4500" << int(DeleteResult::Reopen)
        << QByteArray("");
    // Blank lines are not kept when the file is rewritten.
    QTest::newRow("blank lines vanish")
        << QByteArray("\r\n#FF4500\r\n\r\n#FFFFFF\r\n\r\n") << "#FFFFFF"
        << int(DeleteResult::Reopen) << QByteArray("#FF4500\r\n");
    QTest::newRow("only line without CR LF leaves 0 bytes")
        << QByteArray("#FF4500") << "#FF4500" << int(DeleteResult::Reopen) << QByteArray("");
    // An empty target removes the blank lines and keeps the colours.
    QTest::newRow("delete mark of an empty line")
        << QByteArray("#FF4500\r\n\r\n#FFFFFF\r\n") << "" << int(DeleteResult::Reopen)
        << QByteArray("#FF4500\r\n#FFFFFF\r\n");
    // A file holding a single blank line and an empty target is treated like removing the only
    // colour.
    QTest::newRow("an empty line alone")
        << QByteArray("\r\n") << "" << int(DeleteResult::ListNowEmpty) << QByteArray("<missing>");
    QTest::newRow("case counts") << QByteArray("#ff4500\r\n") << "#FF4500"
                                 << int(DeleteResult::Reopen) << QByteArray("#ff4500\r\n");
    // A target that is not listed still gives Reopen and leaves the bytes as they were.
    QTest::newRow("target not listed")
        << QByteArray("#FF4500\r\n#FFFFFF\r\n") << "#000000" << int(DeleteResult::Reopen)
        << QByteArray("#FF4500\r\n#FFFFFF\r\n");
}

void TestSavedColors::remove() {
    QFETCH(QByteArray, before);
    QFETCH(QString, target);
    QFETCH(int, status);
    QFETCH(QByteArray, after);
    writeList(before);
    const DeleteResult result = DeleteColorLine(target);
    QCOMPARE(int(result.status), status);
    QVERIFY(result.error.isEmpty());
    QCOMPARE(ReadBytes(listPath()).value_or("<missing>"), after);
    // The file must exist exactly when the status is not ListNowEmpty.
    QCOMPARE(FileExists(listPath()), status != int(DeleteResult::ListNowEmpty));
    // The rewrite leaves no temporary file behind.
    QCOMPARE(QDir(m_profile->path()).entryList(QDir::Files | QDir::Hidden).size(),
             status == int(DeleteResult::ListNowEmpty) ? 0 : 1);
}

void TestSavedColors::deletingFromAMissingListFails() {
    // With no list file, the delete fails with an error naming the file and creates nothing.
    const DeleteResult result = DeleteColorLine(QStringLiteral("#FF4500"));
    QCOMPARE(int(result.status), int(DeleteResult::Failed));
    QVERIFY(result.error.contains(QStringLiteral("SavedColors.ini")));
    QVERIFY(!FileExists(listPath()));
}

// Files and profiles the program never wrote itself: whatever happens, no
// crash, failures are reported with a reason, and no listed colour is lost.
void TestSavedColors::badInput_data() {
    QTest::addColumn<QString>("kind");
    // Only the binary, LF and 10 MB lists can be saved to; every other kind must fail.
    QTest::addColumn<int>("saveStatus");
    QTest::newRow("binary bytes") << "binary" << int(SaveResult::Saved);
    QTest::newRow("LF line ends") << "lf" << int(SaveResult::Saved);
    QTest::newRow("10 MB list") << "large" << int(SaveResult::Saved);
    QTest::newRow("list path is a directory") << "directory" << int(SaveResult::Failed);
    QTest::newRow("read-only file") << "readonly" << int(SaveResult::Failed);
    QTest::newRow("profile is a file") << "profileIsFile" << int(SaveResult::Failed);
    QTest::newRow("missing profile directory") << "missingProfile" << int(SaveResult::Failed);
    QTest::newRow("USERPROFILE and HOME unset") << "noProfile" << int(SaveResult::Failed);
}

void TestSavedColors::badInput() {
    QFETCH(QString, kind);
    QFETCH(int, saveStatus);
    const QString newLine = QStringLiteral("#123456");
    QByteArray before;
    QString path = listPath();

    if (kind == u"binary") {
        for (int i = 0; i < 4096; ++i) {
            // The multiplier is odd, so i * 7919 mod 256 passes through every byte value once in
            // each 256 steps, giving 4096 bytes that cover all values.
            before += char((i * 7919) % 256);
        }
        // Two colours are placed inside the junk, one ended by CR LF and one by LF. Together with
        // any colour-like bytes in the junk, they must all survive.
        before.insert(1000, "\r\n#FF0000\r\n");
        before.insert(3000, "#00FF00\n");
        writeList(before);
    } else if (kind == u"lf") {
        before = "#FF0000\n#00FF00\n";
        writeList(before);
    } else if (kind == u"large") {
        before.reserve(10 * 1024 * 1024 + 16);
        char line[16];
        // Each line is "#" plus six hex digits and CR LF, 9 bytes. snprintf's return value gives
        // the length to append. About 1,165,085 lines reach 10 MiB, and i * 7 stays below
        // 0x1000000, so there are always six digits.
        for (int i = 0; before.size() < 10 * 1024 * 1024; ++i) {
            before.append(line, std::snprintf(line, sizeof line, "#%06X\r\n", i * 7));
        }
        writeList(before);
    } else if (kind == u"directory") {
        // A directory with the list's name: it can be neither read nor replaced as a file.
        QVERIFY(QDir(m_profile->path()).mkdir(QStringLiteral("SavedColors.ini")));
    } else if (kind == u"readonly") {
        // Permissions do not stop root from writing, so this row cannot fail for root.
        if (::geteuid() == 0) {
            QSKIP("root writes to read-only files; the directory row covers unwritable lists");
        }
        before = "#FF0000\r\n";
        writeList(before);
        // Owner read only, so the save must fail, and the file must keep its bytes.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    } else if (kind == u"profileIsFile") {
        const QString file = m_profile->filePath(QStringLiteral("plain"));
        QVERIFY(WriteBytes(file, "x"));
        // The profile points at a regular file, so the list path runs through a file, and path is
        // recomputed to match.
        m_env->set("USERPROFILE", file);
        path = SavedColorsFile();
    } else if (kind == u"missingProfile") {
        // The profile directory does not exist; the checks below require it to stay that way.
        m_env->set("USERPROFILE", m_profile->filePath(QStringLiteral("gone")));
        path = SavedColorsFile();
    } else if (kind == u"noProfile") {
        m_env->unset("USERPROFILE");
        m_env->unset("HOME");
        // With no profile at all, there is no list path, and the existence checks run on an empty
        // path.
        path.clear();
    }
    const bool listedBefore = FileExists(path);
    const auto colorsBefore = ColorTokens(before);

    // A failing save at the current directory must not land there either.
    const QString workingDirectory = QDir::currentPath();
    // Moving into the profile directory makes listPath() also the place a relative, empty-profile
    // fallback would write to, so the check below would see such a file.
    QVERIFY(QDir::setCurrent(m_profile->path()));
    const SaveResult saved = SaveColorLine(newLine);
    const DeleteResult deleted = DeleteColorLine(QStringLiteral("#ABCDEF"));
    // The page is built in every case but only checked in the success branch.
    const SavedColorsPageResult page = BuildSavedColorsPageFile();
    // The directory is restored before any check, since a failing QCOMPARE returns from the slot
    // early.
    QVERIFY(QDir::setCurrent(workingDirectory));

    QCOMPARE(int(saved.status), saveStatus);
    if (saveStatus == int(SaveResult::Failed)) {
        QVERIFY2(!saved.error.isEmpty(), "a failed save says why");
        QCOMPARE(int(deleted.status), int(DeleteResult::Failed));
        QVERIFY(!deleted.error.isEmpty());
        QCOMPARE(FileExists(path), listedBefore);
        // The bytes are only read back when the path is still a regular file, which excludes the
        // directory row.
        if (listedBefore && QFileInfo(path).isFile()) {
            QCOMPARE(ReadBytes(path).value(), before);
        }
        // In the directory and read-only rows the list lives at listPath() anyway, so this check
        // is skipped there.
        if (path != listPath()) {
            QVERIFY2(!QFileInfo::exists(listPath()), "nothing lands in the working directory");
        }
        // A failed save must neither fall back to the root directory nor create the missing
        // profile.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/SavedColors.ini")));
        QVERIFY(!QFileInfo::exists(m_profile->filePath(QStringLiteral("gone"))));
        Q_UNUSED(page);
        return;
    }

    // In the success rows, deleting an unlisted colour still rewrites the list and reports Reopen.
    QCOMPARE(int(deleted.status), int(DeleteResult::Reopen));
    const QByteArray after = ReadBytes(path).value();
    const auto colorsAfter = ColorTokens(after);
    // Both vectors are sorted and free of repeats, so std::includes shows that every colour from
    // before is still in the file.
    QVERIFY2(std::includes(colorsAfter.begin(), colorsAfter.end(), colorsBefore.begin(),
                           colorsBefore.end()),
             "a listed colour was lost");
    QVERIFY(std::binary_search(colorsAfter.begin(), colorsAfter.end(), newLine.toLatin1()));
    // The colour just saved is found again, even in the binary and LF files.
    QCOMPARE(int(SaveColorLine(newLine).status), int(SaveResult::AlreadyListed));
    QCOMPARE(int(page.status), int(SavedColorsPageResult::Written));
    // Removes the page file built above.
    RemoveSavedColorsPage();
}

QTEST_GUILESS_MAIN(TestSavedColors)
#include "test_saved_colors.moc"
