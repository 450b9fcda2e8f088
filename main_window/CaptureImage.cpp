#include "main_window/CaptureImage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace {

// Far beyond any desktop (two 8K screens side by side are 15360 wide), and
// small enough that a forged header cannot make us ask for tens of gigabytes.
constexpr png_uint_32 kMaxSide = 32768;
constexpr int kSignatureSize = 8;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

// Owns libpng's state. The functions that call setjmp hold only plain
// pointers, as a longjmp back into them skips destructors.
class PngDecoder {
public:
    PngDecoder() {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (m_png) {
            m_info = png_create_info_struct(m_png);
        }
    }
    ~PngDecoder() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    bool IsValid() const { return m_png && m_info; }
    png_structp Png() const { return m_png; }
    png_infop Info() const { return m_info; }

private:
    // libpng would print to stderr; a broken file is answered with a null image.
    [[noreturn]] static void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void OnWarning(png_structp, png_const_charp) {}

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// Whatever the file holds, libpng hands out 8-bit RGB: screenshots are opaque,
// so alpha is dropped as QImage drops it converting to an opaque format.
void AskForRgb888(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if (bitDepth == 16) {
        png_set_scale_16(png);
    }
    if (colourType & PNG_COLOR_MASK_ALPHA) {
        png_set_strip_alpha(png);
    }
}

// The header, with the transforms set; false when the file is no PNG we take.
// Plain data only from here to the return: see PngDecoder.
bool ReadPngHeader(png_structp png, png_infop info, std::FILE* file, png_uint_32* width,
                   png_uint_32* height, int* passes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_sig_bytes(png, kSignatureSize);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    AskForRgb888(png, info);
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return png_get_bit_depth(png, info) == 8 && png_get_channels(png, info) == 3 &&
           png_get_rowbytes(png, info) == png_size_t(*width) * 3;
}

// Each pass of an interlaced file fills in more of the same rows, so the rows
// are the image's own scan lines throughout.
bool ReadPngRows(png_structp png, unsigned char* bits, png_size_t bytesPerLine, png_uint_32 height,
                 int passes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 row = 0; row < height; ++row) {
            png_read_row(png, bits + row * bytesPerLine, nullptr);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

QImage DecodePng(std::FILE* file) {
    PngDecoder decoder;
    if (!decoder.IsValid()) {
        return {};
    }
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;
    if (!ReadPngHeader(decoder.Png(), decoder.Info(), file, &width, &height, &passes) ||
        width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        return {};
    }
    QImage image(int(width), int(height), QImage::Format_RGB888);
    if (image.isNull()) {
        return {};
    }
    if (!ReadPngRows(decoder.Png(), image.bits(), png_size_t(image.bytesPerLine()), height,
                     passes)) {
        return {};
    }
    return image;
}

bool HasPngSignature(std::FILE* file) {
    png_byte signature[kSignatureSize];
    return std::fread(signature, 1, kSignatureSize, file) == kSignatureSize &&
           png_sig_cmp(signature, 0, kSignatureSize) == 0;
}

QImage ReadOtherFormat(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB888);
}

} // namespace

QImage LoadCaptureImage(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    const FilePointer file(std::fopen(QFile::encodeName(path).constData(), "rbe"));
    if (!file) {
        return {};
    }
    if (HasPngSignature(file.get())) {
        return DecodePng(file.get());
    }
    return ReadOtherFormat(path);
}
