// A window for the scaled-screen pick test: a checkerboard of single device
// pixels, black where column + row (from the window's top-left corner) is even.
//   checker_window X Y WIDTH HEIGHT
// Run it without a Qt scale factor, so that its pixels are the screen's.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class CheckerWindow : public QWidget {
public:
    CheckerWindow() {
        setWindowTitle(QStringLiteral("checkerboard"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QImage board(size(), QImage::Format_RGB32);
        for (int y = 0; y < board.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(board.scanLine(y));
            for (int x = 0; x < board.width(); ++x) {
                line[x] = (x + y) % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
            }
        }
        QPainter(this).drawImage(0, 0, board);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) {
        qCritical("usage: checker_window X Y WIDTH HEIGHT");
        return 2;
    }
    CheckerWindow window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(arguments[1].toInt(), arguments[2].toInt(), arguments[3].toInt(),
                       arguments[4].toInt());
    window.show();
    return QApplication::exec();
}
