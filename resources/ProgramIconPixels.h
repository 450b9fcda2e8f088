#pragma once

#include <QtGlobal>

// The program icon's pixels at each installed size, as premultiplied ARGB
// words, painted at build time.
struct ProgramIconPixels {
    int size;
    const quint32* argb; // size * size words, row by row
};

extern const ProgramIconPixels kProgramIconPixels[];
extern const int kProgramIconPixelsCount;
