#pragma once

#include "AboutBox.h"
#include "Forms.h"
#include "SettingsStore.h"
#include "UrlOpener.h"
#include "frmDIruro.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

// Keeps the settings store in a directory of its own for the whole run, so no
// test touches the user's settings. Create it before anything reads a setting.
class TemporarySettings {
public:
    TemporarySettings() {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qputenv("USERPROFILE", m_dir.path().toLocal8Bit());
    }
    bool IsValid() const { return m_dir.isValid(); }
    QString FilePath() const { return m_dir.filePath(QStringLiteral("Zelmo.ini")); }
    static void Clear() {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelmo"));
        settings.clear();
        settings.sync();
    }

private:
    QTemporaryDir m_dir;
};

class FakeUrlOpener final : public UrlOpener {
public:
    FakeUrlOpener() { UrlOpener::Replace(this); }
    ~FakeUrlOpener() override { UrlOpener::Replace(nullptr); }
    void Open(const QUrl& url) override { opened.append(url); }
    QList<QUrl> opened;
};

class FakeAboutBox final : public AboutBox {
public:
    struct Shown {
        QString title;
        QString text;
        bool hasIcon = false;
    };
    FakeAboutBox() { AboutBox::Replace(this); }
    ~FakeAboutBox() override { AboutBox::Replace(nullptr); }
    void Show(QWidget*, const QString& title, const QString& text, const QIcon& icon) override {
        shown.append(Shown{title, text, !icon.isNull()});
    }
    QList<Shown> shown;
};

// A plain form of the program for the registry's tests; it notes its load and
// unload in a shared log, and can be made to fail in its unload.
class LoggingForm : public Form {
public:
    static QStringList& Log() {
        static QStringList log;
        return log;
    }
    bool failUnload = false;

protected:
    explicit LoggingForm(const QString& name) : Form(name) {}
    void Form_Load() override { Log().append(QStringLiteral("load ") + FormName()); }
    void Form_Unload() override {
        Log().append(QStringLiteral("unload ") + FormName());
        if (failUnload) {
            throw std::runtime_error("unload failed");
        }
    }
};

class FormA final : public LoggingForm {
public:
    static constexpr const char* kFormName = "FormA";
    FormA() : LoggingForm(QString::fromLatin1(kFormName)) {}
};

class FormB final : public LoggingForm {
public:
    static constexpr const char* kFormName = "FormB";
    FormB() : LoggingForm(QString::fromLatin1(kFormName)) {}
};

class FormC final : public LoggingForm {
public:
    static constexpr const char* kFormName = "FormC";
    FormC() : LoggingForm(QString::fromLatin1(kFormName)) {}
};

inline void DeleteUnloadedForms() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void UnloadEveryForm() {
    while (Forms::Count() > 0) {
        try {
            Forms::Unload(Forms::Item(Forms::Count() - 1));
        } catch (const std::exception&) {
        }
    }
    DeleteUnloadedForms();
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

// The colour a COLORREF stands for.
inline QColor Rgb(COLORREF color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline void SetCurrentColor(frmDIruro& form, int red, int green, int blue) {
    CurrentColor = RgbColor{quint8(red), quint8(green), quint8(blue)};
    form.doIt();
}
