#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// The About box: a message box with the program's title, icon and two lines.
class AboutBox {
public:
    virtual ~AboutBox() = default;
    // Returns when the user has closed the box.
    virtual void Show(QWidget* owner, const QString& title, const QString& text,
                      const QIcon& icon) = 0;

    static AboutBox& Current();
    // Puts another box in place (tests); nullptr brings back the real one.
    static void Replace(AboutBox* box);
};
