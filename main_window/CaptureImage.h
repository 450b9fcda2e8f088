#pragma once

#include <QImage>
#include <QString>

// Reads a captured screen image from a file as 24-bit RGB (QImage::Format_RGB888),
// three bytes a pixel, without ever holding a second full-size copy: a PNG is
// decoded row by row straight into the result. Other formats go through
// QImageReader. A null image when the file is missing or cannot be read.
QImage LoadCaptureImage(const QString& path);
