#include "ProgramIcon.h"

QString ProgramIconPath(int size) {
    return QStringLiteral(":/icons/tintel-%1.png").arg(size);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : kProgramIconSizes) {
        icon.addFile(ProgramIconPath(size), QSize(size, size));
    }
    return icon;
}
