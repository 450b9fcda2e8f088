/*
 * Gives each window place and size in twips over QWidget's pixels, and turns a click on the close
 * box into an unload through Forms. Left and Top read the frame's position, and Width and Height
 * turn the client size into outer twips. Move converts the other way, so SetWidth and SetHeight
 * read the other three values and move with all four.
 */
#include "main_window/Form.h"

#include "main_window/ColorLabel.h"
#include "main_window/Forms.h"
#include "main_window/Twips.h"

#include <QCloseEvent>

Form::Form(QString formName, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), m_formName(std::move(formName)) {}

Form::~Form() = default;

void Form::SetBackColor(COLORREF color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    setPalette(pal);
    // Without auto-fill, the Window colour set in the palette is not painted behind the widget.
    setAutoFillBackground(true);
}

double Form::Left() const {
    return PixelsToTwips(pos().x());
}

double Form::Top() const {
    return PixelsToTwips(pos().y());
}

double Form::Width() const {
    return OuterWidthTwips(size());
}

double Form::Height() const {
    return OuterHeightTwips(size());
}

void Form::Move(double left, double top, double width, double height) {
    // move() places the frame, not the client area, which is what Left and Top
    // read back.
    move(TwipsToPixels(left), TwipsToPixels(top));
    const QSize client = ClientSizeForOuter(width, height);
    // A window whose minimum size equals its maximum is fixed in size, and resize stays within
    // those bounds, so it gets a new fixed size instead.
    if (minimumSize() == maximumSize()) {
        setFixedSize(client);
    } else {
        resize(client);
    }
}

void Form::Move(double left, double top) {
    move(TwipsToPixels(left), TwipsToPixels(top));
}

void Form::SetWidth(double width) {
    Move(Left(), Top(), width, Height());
}

void Form::SetHeight(double height) {
    Move(Left(), Top(), Width(), height);
}

void Form::closeEvent(QCloseEvent* event) {
    // Accepted so the window closes; Unload then runs the unload handler and deletes the form
    // later, and does nothing for a form that is already unloading.
    event->accept();
    Forms::Unload(this);
}
