// The yardstick: the smallest Qt 6 Widgets program that shows a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("BareQt");
    window.resize(239, 270);
    window.show();
    return app.exec();
}
