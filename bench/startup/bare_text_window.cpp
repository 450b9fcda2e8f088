// The second yardstick: the bare window with one line of text in it, so the
// figures show what Qt's text stack (fontconfig, the font database, one font
// face) adds to any window that shows text.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("BareQtText");
    window.resize(239, 270);
    auto* text = new QLineEdit(QStringLiteral("#4682B4"), &window);
    text->move(10, 10);
    window.show();
    return app.exec();
}
