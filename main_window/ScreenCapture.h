#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// One still picture of every screen, taken on request. A capture may take a
// while (a desktop portal can ask the user first), so it answers later with
// exactly one of captured() or failed(), never from within Start() itself.
//
// The image holds the device pixels of the bounding box of all screens, its
// top-left corner at the box's top-left corner. Where a compositor captures
// at a higher scale than the screens report, the image is that many times as
// large in both directions; the picker maps it back.
class ScreenCapture : public QObject {
    Q_OBJECT
public:
    explicit ScreenCapture(QObject* parent = nullptr) : QObject(parent) {}

    // Starts one capture. Call again only after the previous one has answered.
    virtual void Start() = 0;

    // The way this session captures: the desktop portal on a Wayland session,
    // the display server's own pixels otherwise.
    static std::unique_ptr<ScreenCapture> Create();

signals:
    void captured(const QImage& image);
    // Why there is no picture, in the user's language, ready to be shown.
    void failed(const QString& message);
};
