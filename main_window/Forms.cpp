#include "main_window/Forms.h"

Forms& Forms::Instance() {
    static Forms* forms = new Forms; // lives as long as the process
    return *forms;
}

int Forms::Count() {
    return int(Instance().m_loaded.size());
}

Form* Forms::Item(int index) {
    const auto& loaded = Instance().m_loaded;
    if (index < 0 || index >= loaded.size()) {
        return nullptr;
    }
    return loaded[index];
}

Form* Forms::Find(const QString& formName) {
    for (const QPointer<Form>& form : Instance().m_loaded) {
        if (form && form->FormName() == formName) {
            return form;
        }
    }
    return nullptr;
}

Form& Forms::Load(Form* form) {
    // In the list before its load handler runs, so that the handler can refer
    // to its own form without loading a second one.
    Instance().m_loaded.append(form);
    emit Instance().loaded(form);
    form->Form_Load();
    return *form;
}

void Forms::Unload(Form* form) {
    Forms& forms = Instance();
    if (form == nullptr || form->m_unloading || !forms.m_loaded.contains(form)) {
        return;
    }
    form->m_unloading = true;
    // The form goes even when its handler throws; the caller decides about the error.
    struct Release {
        Forms& forms;
        Form* form;
        ~Release() {
            forms.m_loaded.removeAll(form);
            form->hide();
            // Not at once: the unload may come from inside one of the form's
            // own handlers.
            form->deleteLater();
            if (forms.m_loaded.isEmpty()) {
                emit forms.allUnloaded();
            }
        }
    } release{forms, form};
    form->Form_Unload();
}

bool IsFormLoaded(const QString& formName) {
    return Forms::Find(formName) != nullptr;
}
