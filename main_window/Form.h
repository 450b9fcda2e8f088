#pragma once

#include "core/ColorModel.h"

#include <QString>
#include <QWidget>

class Forms;

// A window of the program: created on first reference through Forms, runs its
// load handler then, and its unload handler when Forms unloads it.
class Form : public QWidget {
    Q_OBJECT
public:
    ~Form() override;

    const QString& FormName() const { return m_formName; }
    // The window's background colour.
    void SetBackColor(COLORREF color);
    // Outer place and size in twips, window frame included.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    // Moves the window's frame to left, top (twips) and gives it the outer size.
    void Move(double left, double top, double width, double height);
    void Move(double left, double top);
    void SetWidth(double width);
    void SetHeight(double height);
    bool IsUnloading() const { return m_unloading; }

protected:
    Form(QString formName, Qt::WindowFlags flags = Qt::Window);

    virtual void Form_Load() {}
    virtual void Form_Unload() {}

    // The close box unloads the form.
    void closeEvent(QCloseEvent* event) override;

private:
    friend class Forms;
    QString m_formName;
    bool m_unloading = false;
};
