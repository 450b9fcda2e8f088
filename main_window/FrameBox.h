#pragma once

#include <QWidget>

// A frame: an etched rectangle grouping controls, with an optional caption
// set into its top edge.
class FrameBox : public QWidget {
    Q_OBJECT
public:
    FrameBox(const QString& caption, QWidget* parent);
    const QString& Caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};
