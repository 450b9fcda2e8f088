#pragma once

#include "main_window/ScreenCapture.h"
#include "main_window/PlatformServices.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

// A capture that answers with a given picture or failure, as the real ones
// do: later, never from within Start().
class FakeScreenCapture final : public ScreenCapture {
public:
    FakeScreenCapture(QImage image, QString failure)
        : m_image(std::move(image)), m_failure(std::move(failure)) {}

    void Start() override {
        ++Starts();
        QTimer::singleShot(0, this, [this] {
            if (m_failure.isEmpty()) {
                emit captured(m_image);
            } else {
                emit failed(m_failure);
            }
        });
    }

    // How many captures were started since the last Install.
    static int& Starts() {
        static int starts = 0;
        return starts;
    }

    // Every capture of the program from now on answers so.
    static void Install(const QImage& image, const QString& failure = {}) {
        Starts() = 0;
        Services().screenCapture = [image, failure] {
            return std::make_unique<FakeScreenCapture>(image, failure);
        };
    }

    // The primary screen's device pixels, all of one colour.
    static QImage ScreenOf(const QColor& color) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QImage image(screen->geometry().size() * screen->devicePixelRatio(),
                     QImage::Format_RGB888);
        image.fill(color);
        return image;
    }

private:
    QImage m_image;
    QString m_failure;
};
