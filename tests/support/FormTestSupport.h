#pragma once

#include "main_window/AboutBox.h"
#include "main_window/Forms.h"
#include "tests/support/TestSupport.h"
#include "main_window/UrlOpener.h"
#include "main_window/frmDIruro.h"
#include "tests/support/TestServices.h"

#include <QCoreApplication>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <exception>
#include <stdexcept>

// Notes every address the program would open in the browser.
class FakeUrlOpener final : public UrlOpener {
public:
    ServiceSwap<std::shared_ptr<UrlOpener>> lent{&PlatformServices::urlOpener,
                                            Lent<UrlOpener>(this)};
    void Open(const QUrl& url) override { opened.append(url); }
    QList<QUrl> opened;
};

// Notes every About box instead of showing it.
class FakeAboutBox final : public AboutBox {
public:
    struct Shown {
        QString title;
        QString text;
        bool hasIcon = false;
    };
    ServiceSwap<std::shared_ptr<AboutBox>> lent{&PlatformServices::aboutBox, Lent<AboutBox>(this)};
    void Show(QWidget*, const QString& title, const QString& text, const QIcon& icon) override {
        shown.append(Shown{title, text, !icon.isNull()});
    }
    QStringList Titles() const {
        QStringList titles;
        for (const Shown& box : shown) {
            titles.append(box.title);
        }
        return titles;
    }
    QList<Shown> shown;
};

// A form of a test's own: notes what happens to it in a log the test reads,
// and can be made to fail in its unload.
class RecordingForm : public Form {
public:
    static QStringList& Log() {
        static QStringList log;
        return log;
    }
    bool failUnload = false;

protected:
    explicit RecordingForm(const QString& name) : Form(name) {}
    void FailUnloadIfAsked() const {
        if (failUnload) {
            throw std::runtime_error("unload failed");
        }
    }
};

inline void DeleteUnloadedForms() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Unloads every loaded form, the last loaded first. A form whose unload throws
// goes all the same; the count of those is returned, as some tests make forms
// fail there on purpose.
inline int UnloadEveryForm() {
    int failed = 0;
    while (Forms::Count() > 0) {
        try {
            Forms::Unload(Forms::Item(Forms::Count() - 1));
        } catch (const std::exception&) {
            ++failed;
        }
    }
    DeleteUnloadedForms();
    return failed;
}

// Loads the main window through the registry and shows it; its first showing
// runs the refresh.
inline frmDIruro& ShowMainWindow() {
    frmDIruro& form = Forms::Get<frmDIruro>();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        qWarning("the main window was not exposed");
    }
    return form;
}
