/*
 * Tests the Forms registry of loaded windows. Get<T> loads a form on its first use and returns the
 * same one afterwards; Count and Item list the forms in load order, and IsFormLoaded matches names
 * exactly. Unload runs the form's unload handler, hides the form and takes it off the list, while
 * deletion waits for DeleteUnloadedForms; a later Get then loads a fresh form. init clears the
 * shared log of loads and unloads, and cleanup unloads every form, so each test starts with none
 * loaded.
 */
#include "tests/main_window/MainWindowTestSupport.h"

#include <QPointer>
#include <QSignalSpy>

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstReferenceLoadsAndLaterOnesFindIt();
    void loadOrderIsKept();
    void isFormLoadedComparesExactly_data();
    void isFormLoadedComparesExactly();
    void unloadRunsHandlerThenReleasesAndNextReferenceIsFresh();
    void unloadDuringOwnUnloadHasNoEffect();
    void failingUnloadHandlerStillReleasesTheForm();
    void closeBoxUnloads();
    void lastUnloadIsAnnounced();
};

void TestForms::init() {
    LoggingForm::Log().clear();
}

void TestForms::cleanup() {
    UnloadEveryForm();
}

void TestForms::firstReferenceLoadsAndLaterOnesFindIt() {
    FormA& first = Forms::Get<FormA>();
    FormA& second = Forms::Get<FormA>();
    QCOMPARE(&first, &second);
    QCOMPARE(Forms::Count(), 1);
    // The second Get finds the loaded form, so only one load is logged.
    QCOMPARE(LoggingForm::Log(), QStringList{"load FormA"});
}

void TestForms::loadOrderIsKept() {
    Forms::Get<FormB>();
    Forms::Get<FormA>();
    Forms::Get<FormC>();
    QStringList names;
    for (int i = 0; i < Forms::Count(); ++i) {
        names.append(Forms::Item(i)->FormName());
    }
    QCOMPARE(names, (QStringList{"FormB", "FormA", "FormC"}));
    // Indexes past the end or below zero give null.
    QCOMPARE(Forms::Item(3), nullptr);
    QCOMPARE(Forms::Item(-1), nullptr);
}

void TestForms::isFormLoadedComparesExactly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("exact") << "FormA" << true;
    // Matching is case sensitive, with no trimming and no prefix match.
    QTest::newRow("other case") << "forma" << false;
    QTest::newRow("trailing blank") << "FormA " << false;
    QTest::newRow("prefix") << "Form" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not loaded") << "FormB" << false;
}

void TestForms::isFormLoadedComparesExactly() {
    QFETCH(QString, name);
    QFETCH(bool, loaded);
    Forms::Get<FormA>();
    QCOMPARE(IsFormLoaded(name), loaded);
}

void TestForms::unloadRunsHandlerThenReleasesAndNextReferenceIsFresh() {
    QPointer<FormA> first = &Forms::Get<FormA>();
    Forms::Unload(first);
    QCOMPARE(LoggingForm::Log(), (QStringList{"load FormA", "unload FormA"}));
    QVERIFY(!IsFormLoaded("FormA"));
    // The pointer is still valid after Unload: the form is only hidden until DeleteUnloadedForms
    // deletes it and the QPointer clears.
    QVERIFY(first->isHidden());
    DeleteUnloadedForms();
    QVERIFY(first.isNull());

    Forms::Get<FormA>();
    QCOMPARE(LoggingForm::Log().last(), QStringLiteral("load FormA"));
    QCOMPARE(Forms::Count(), 1);
    // Unloading what is gone already changes nothing.
    Forms::Unload(nullptr);
    QCOMPARE(Forms::Count(), 1);
}

namespace {

// Unloads itself from inside its own unload handler, to show that the nested Unload is ignored.
class SelfUnloadingForm final : public Form {
public:
    static constexpr const char* kFormName = "SelfUnloadingForm";
    SelfUnloadingForm() : Form(QString::fromLatin1(kFormName)) {}
    // Counts how often the handler runs; the test expects exactly one.
    int unloads = 0;

protected:
    void Form_Unload() override {
        ++unloads;
        Forms::Unload(this);
    }
};

} // namespace

void TestForms::unloadDuringOwnUnloadHasNoEffect() {
    QPointer<SelfUnloadingForm> form = &Forms::Get<SelfUnloadingForm>();
    Forms::Unload(form);
    // The nested call neither runs the handler again nor leaves the form on the list.
    QCOMPARE(form->unloads, 1);
    QCOMPARE(Forms::Count(), 0);
}

void TestForms::failingUnloadHandlerStillReleasesTheForm() {
    FormA& failing = Forms::Get<FormA>();
    failing.failUnload = true;
    Forms::Get<FormB>();
    // The handler's exception reaches the caller, yet the failing form is off the list and the
    // other form stays loaded.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Forms::Unload(&failing));
    QVERIFY(!IsFormLoaded("FormA"));
    QVERIFY(IsFormLoaded("FormB"));
}

void TestForms::closeBoxUnloads() {
    FormA& form = Forms::Get<FormA>();
    form.show();
    // Closing through the close box takes the same unload path, so the unload is logged last.
    QVERIFY(form.close());
    QVERIFY(!IsFormLoaded("FormA"));
    QCOMPARE(LoggingForm::Log().last(), QStringLiteral("unload FormA"));
}

void TestForms::lastUnloadIsAnnounced() {
    QSignalSpy spy(&Forms::Instance(), &Forms::allUnloaded);
    FormA& a = Forms::Get<FormA>();
    FormB& b = Forms::Get<FormB>();
    Forms::Unload(&a);
    // allUnloaded is emitted only when the last loaded form goes, not on each unload.
    QCOMPARE(spy.count(), 0);
    Forms::Unload(&b);
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestForms)
#include "test_forms.moc"
