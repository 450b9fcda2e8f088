#pragma once

#include <QIcon>
#include <QString>

#include <memory>

class QWidget;

// The About box: a message box with the program's title, icon and two lines.
class AboutBox {
public:
    virtual ~AboutBox() = default;
    // Returns when the user has closed the box.
    virtual void Show(QWidget* owner, const QString& title, const QString& text,
                      const QIcon& icon) = 0;

};

/// A message box with the program's icon.
std::shared_ptr<AboutBox> DesktopAboutBox();
