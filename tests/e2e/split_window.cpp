// A window for the pick tests to aim at: its left half one colour, its right
// half another, split exactly at a known column of its client area.
//   split_window LEFT RIGHT X Y WIDTH HEIGHT
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class SplitWindow : public QWidget {
public:
    SplitWindow(QColor left, QColor right) : m_left(left), m_right(right) {
        setWindowTitle(QStringLiteral("pick target"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), m_left);
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), m_right);
    }

private:
    QColor m_left;
    QColor m_right;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 7) {
        qCritical("usage: split_window LEFT RIGHT X Y WIDTH HEIGHT");
        return 2;
    }
    SplitWindow window{QColor(arguments[1]), QColor(arguments[2])};
    window.setGeometry(arguments[3].toInt(), arguments[4].toInt(), arguments[5].toInt(),
                       arguments[6].toInt());
    window.show();
    return QApplication::exec();
}
