#pragma once

#include "main_window/Form.h"

#include <QList>
#include <QObject>
#include <QPointer>

// The loaded forms in load order. A form is loaded by its first reference
// (Get), and unloading it runs its unload handler and releases it, so the next
// reference loads a fresh one.
class Forms : public QObject {
    Q_OBJECT
public:
    static Forms& Instance();

    static int Count();
    // The form at a place of the load order; nullptr out of range.
    static Form* Item(int index);
    // The loaded form of that exact name (case counts), nullptr when none.
    static Form* Find(const QString& formName);

    /// The loaded form of type T, loading it first when it is not loaded. T has
    /// a default constructor and a static kFormName.
    template <class T> static T& Get() {
        if (Form* loaded = Find(QString::fromLatin1(T::kFormName))) {
            return static_cast<T&>(*loaded);
        }
        return static_cast<T&>(Load(new T));
    }

    /// Runs the form's unload handler, takes it out of the list, hides it and
    /// deletes it once control is back in the event loop. A form that is not
    /// loaded, or is unloading already, is left alone.
    static void Unload(Form* form);

signals:
    /// A form has been loaded; its load handler has not run yet.
    void loaded(Form* form);
    // The last loaded form has been unloaded.
    void allUnloaded();

private:
    Forms() = default;
    static Form& Load(Form* form);
    QList<QPointer<Form>> m_loaded;
};

// True when a loaded form's name equals the text exactly.
bool IsFormLoaded(const QString& formName);
