#include "resources/ProgramIcon.h"

#include "resources/ProgramIconPixels.h"

#include <QImage>
#include <QPixmap>

// Built from pixels compiled in: decoding PNG files would first make Qt look
// through every image format plug-in, which costs more at start-up than
// building the whole main window.
QIcon ProgramIcon() {
    QIcon icon;
    for (int i = 0; i < kProgramIconPixelsCount; ++i) {
        const ProgramIconPixels& pixels = kProgramIconPixels[i];
        const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.size, pixels.size,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
