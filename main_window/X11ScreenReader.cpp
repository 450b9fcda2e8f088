/*
 * Reads screen pixels straight from the X server's root window with GetImage, using the connection
 * Qt already holds. CreateX11ScreenReader builds a reader only when that connection works, Qt's
 * screens fit on the root, and the root's pixels are 24-bit true colour stored one per 32-bit
 * little-endian word. Grab and Pixel each send one GetImage for the part of the request that lies
 * inside the root, and a reply shorter than the area needs is dropped. CursorPosition asks the
 * server where the pointer is, and falls back to Qt's logical position when the server gives no
 * answer.
 */
#include "main_window/X11ScreenReader.h"

#include "core/ColorModel.h"
#include "main_window/ScreenPicker.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// XCB allocates replies with malloc, so every reply here is released with free through this
// deleter.
struct ReplyDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
using ImageReply = std::unique_ptr<xcb_get_image_reply_t, ReplyDeleter>;

// Only the common layout is read directly: 0x00RRGGBB words, low byte first.
bool HasDirectLayout(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (screen.root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return false;
    }
    bool thirtyTwoBits = false;
    // The last listed format of depth 24 decides the answer; it must store each pixel in a 32-bit
    // word, so that one word holds one pixel.
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == 24) {
            thirtyTwoBits = formats.data->bits_per_pixel == 32;
        }
    }
    if (!thirtyTwoBits) {
        return false;
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t& visual = *visuals.data;
            // Only the root's own visual matters, and its masks must put red in bits 16–23, green
            // in 8–15 and blue in 0–7.
            if (visual.visual_id == screen.root_visual) {
                return visual._class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 &&
                       visual.blue_mask == 0xFF;
            }
        }
    }
    return false;
}

class X11ScreenReader final : public ScreenReader {
public:
    X11ScreenReader(xcb_connection_t* connection, const xcb_screen_t& screen)
        : m_connection(connection), m_root(screen.root),
          m_bounds(0, 0, screen.width_in_pixels, screen.height_in_pixels) {}

    QImage Grab(int x, int y, int width, int height) override {
        if (width <= 0 || height <= 0) {
            return {};
        }
        // GetImage refuses a rectangle reaching beyond the root window; the
        // part outside the display stays black.
        const QRect wanted(x, y, width, height);
        const QRect readable = wanted.intersected(m_bounds);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::black);
        if (readable.isEmpty()) {
            return image;
        }
        const ImageReply reply = GetImage(readable);
        // A failed or short reply gives a null image; an area lying wholly off the root gives an
        // all-black one instead.
        if (!reply) {
            return {};
        }
        const auto* pixels = reinterpret_cast<const quint32*>(xcb_get_image_data(reply.get()));
        // A wanted area at (-3, 5) whose readable part starts at (0, 5) gives an offset of (3, 0),
        // so copying starts 3 pixels into each row.
        const QPoint offset = readable.topLeft() - wanted.topLeft();
        for (int row = 0; row < readable.height(); ++row) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(offset.y() + row)) + offset.x();
            // Reply rows are taken as readable.width() words each, with no gap between rows.
            const quint32* source = pixels + qsizetype(row) * readable.width();
            for (int column = 0; column < readable.width(); ++column) {
                // Format_RGB32 expects 0xFF in the top byte, so it is set on each copied word.
                line[column] = 0xFF000000u | source[column];
            }
        }
        return image;
    }

    quint32 Pixel(int x, int y) override {
        // A point off the root, or in a gap between screens, counts as unreadable without asking
        // the server.
        if (!m_bounds.contains(x, y) || !IsOnAScreen(QPoint(x, y))) {
            return kUnreadablePixel;
        }
        const ImageReply reply = GetImage(QRect(x, y, 1, 1));
        if (!reply) {
            return kUnreadablePixel;
        }
        quint32 rgb = 0;
        // memcpy takes the four reply bytes without assuming they are aligned for a quint32.
        std::memcpy(&rgb, xcb_get_image_data(reply.get()), sizeof rgb);
        // The word is 0x00RRGGBB, so 0x00102030 unpacks to red 0x10, green 0x20 and blue 0x30
        // before packing.
        return PackRgb(quint8(rgb >> 16), quint8(rgb >> 8), quint8(rgb));
    }

    // Qt's cursor position is logical: on a scaled screen it cannot say which
    // device pixel of a logical one the pointer is on. The X server can.
    QPoint CursorPosition() override {
        const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(m_connection, m_root);
        xcb_generic_error_t* error = nullptr;
        std::unique_ptr<xcb_query_pointer_reply_t, ReplyDeleter> reply(
            xcb_query_pointer_reply(m_connection, cookie, &error));
        // Any error is freed unread; only whether a reply came back matters.
        std::free(error);
        if (!reply) {
            return ScreenReader::CursorPosition();
        }
        return QPoint(reply->root_x, reply->root_y);
    }

private:
    ImageReply GetImage(const QRect& area) {
        const xcb_get_image_cookie_t cookie =
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, qint16(area.x()),
                          qint16(area.y()), quint16(area.width()), quint16(area.height()), ~0u);
        xcb_generic_error_t* error = nullptr;
        ImageReply reply(xcb_get_image_reply(m_connection, cookie, &error));
        std::free(error);
        // At four bytes per pixel, a 2 x 3 area needs at least 24 bytes of data; any reply shorter
        // than that is treated as failed.
        const auto expected = std::size_t(area.width()) * std::size_t(area.height()) * 4;
        if (reply && std::size_t(xcb_get_image_data_length(reply.get())) < expected) {
            reply.reset();
        }
        return reply;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    // The root's full size in device pixels; no read goes outside it.
    QRect m_bounds;
};

} // namespace

std::unique_ptr<ScreenReader> CreateX11ScreenReader() {
    // Without a QGuiApplication, or when not running on X11, there is no native interface and so
    // no reader.
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr || xcb_connection_has_error(connection)) {
        return nullptr;
    }
    // Positions are device pixels of one root window, the cursor's included:
    // Qt's screens must lie on it, whatever they are scaled by. A fractional
    // scale may round a screen's size one pixel past the root's edge.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Only the connection's first root screen is used, and it must also have the direct pixel
    // layout.
    if (screen == nullptr || QGuiApplication::primaryScreen() == nullptr ||
        !QRect(0, 0, screen->width_in_pixels + 1, screen->height_in_pixels + 1)
             .contains(DeviceBoxOf(CurrentScreenAreas())) ||
        !HasDirectLayout(connection, *screen)) {
        return nullptr;
    }
    // The reader borrows Qt's connection and does not close it.
    return std::make_unique<X11ScreenReader>(connection, *screen);
}
