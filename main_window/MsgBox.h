#pragma once

#include <QString>

#include <memory>

class QWidget;

/// The program's message boxes: one OK button, the program's title as caption.
/// Behind an interface so that tests can note them instead of blocking on them.
class MsgBox {
public:
    enum class Icon { Information, Critical };

    virtual ~MsgBox() = default;
    // Returns when the user has closed the box.
    virtual void Show(QWidget* owner, Icon icon, const QString& text, const QString& title) = 0;

};

/// Qt's message box, modal over its owner.
std::shared_ptr<MsgBox> DesktopMsgBox();

/// An information box titled "Tintel" over the main window.
void ShowInformation(const QString& text);
/// A box with the critical-stop icon, titled "Tintel", over the main window.
void ShowCriticalError(const QString& text);
