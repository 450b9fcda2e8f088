#pragma once

#include "tests/support/FormTestSupport.h"
#include "main_window/Forms.h"
#include "core/SettingsStore.h"
#include "main_window/frmDIruro.h"

// A plain form of the program for the registry's tests; it notes its load and
// unload in a shared log, and can be made to fail in its unload.
class LoggingForm : public RecordingForm {
protected:
    explicit LoggingForm(const QString& name) : RecordingForm(name) {}
    void Form_Load() override { Log().append(QStringLiteral("load ") + FormName()); }
    void Form_Unload() override {
        Log().append(QStringLiteral("unload ") + FormName());
        FailUnloadIfAsked();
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

// The colour a COLORREF stands for.
inline QColor Rgb(COLORREF color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline void SetCurrentColor(frmDIruro& form, int red, int green, int blue) {
    CurrentColor = RgbColor{quint8(red), quint8(green), quint8(blue)};
    form.doIt();
}
