#include "flat_combo/mFlatCombo.h"

#include "core/ColorModel.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QStyle>
#include <QTimer>

#include <array>
#include <optional>

QList<FlatComboEntry> FlatCombos;

namespace {

constexpr int kHoverPeriodMs = 10;

std::function<QPoint()> cursorSource;
std::function<void(QComboBox*, int)> drawHook;

QPoint CursorPos() {
    return cursorSource ? cursorSource() : QCursor::pos();
}

struct FlatComboLook {
    int look = kFlatLook;
    FlatComboColors colors;
    bool operator==(const FlatComboLook&) const = default;
};

// The palette role standing for each system colour index; index 25 names none.
struct SystemColorRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr QPalette::ColorGroup kActive = QPalette::Active;
constexpr QPalette::ColorGroup kInactive = QPalette::Inactive;
constexpr std::array<std::optional<SystemColorRole>, 31> kSystemColors = {{
    SystemColorRole{kActive, QPalette::Mid},               // scroll bar
    SystemColorRole{kActive, QPalette::Window},            // desktop
    SystemColorRole{kActive, QPalette::Highlight},         // active caption
    SystemColorRole{kInactive, QPalette::Highlight},       // inactive caption
    SystemColorRole{kActive, QPalette::Window},            // menu
    SystemColorRole{kActive, QPalette::Window},            // window
    SystemColorRole{kActive, QPalette::Shadow},            // window frame
    SystemColorRole{kActive, QPalette::WindowText},        // menu text
    SystemColorRole{kActive, QPalette::WindowText},        // window text
    SystemColorRole{kActive, QPalette::HighlightedText},   // caption text
    SystemColorRole{kActive, QPalette::Button},            // active border
    SystemColorRole{kInactive, QPalette::Button},          // inactive border
    SystemColorRole{kActive, QPalette::Mid},               // application workspace
    SystemColorRole{kActive, QPalette::Highlight},         // highlight
    SystemColorRole{kActive, QPalette::HighlightedText},   // highlight text
    SystemColorRole{kActive, QPalette::Button},            // button face
    SystemColorRole{kActive, QPalette::Dark},              // button shadow
    SystemColorRole{QPalette::Disabled, QPalette::Text},   // grey text
    SystemColorRole{kActive, QPalette::ButtonText},        // button text
    SystemColorRole{kInactive, QPalette::HighlightedText}, // inactive caption text
    SystemColorRole{kActive, QPalette::Light},             // 3D highlight
    SystemColorRole{kActive, QPalette::Shadow},            // 3D dark shadow
    SystemColorRole{kActive, QPalette::Midlight},          // 3D light
    SystemColorRole{kActive, QPalette::ToolTipText},       // tooltip text
    SystemColorRole{kActive, QPalette::ToolTipBase},       // tooltip background
    std::nullopt,                                          // unused index
    SystemColorRole{kActive, QPalette::Link},              // hot-tracked item
    SystemColorRole{kActive, QPalette::Highlight},         // active caption gradient
    SystemColorRole{kInactive, QPalette::Highlight},       // inactive caption gradient
    SystemColorRole{kActive, QPalette::Highlight},         // menu highlight
    SystemColorRole{kActive, QPalette::Window},            // menu bar
}};

FlatComboColors LookColors(const FlatComboEntry& entry, int look) {
    if (look == kFlatLook)
        return {entry.FaceColor, entry.FaceColor, entry.FaceColor, entry.ShadowColor,
                entry.HighlightColor};
    return {entry.ShadowColor, entry.HighlightColor, entry.FaceColor, entry.ShadowColor,
            entry.HighlightColor};
}

void DrawLook(const FlatComboEntry& entry, int look) {
    const FlatComboColors c = LookColors(entry, look);
    DrawFlatCombo(entry.ComboWnd, look, c.outerTopLeft, c.outerBottomRight, c.face, c.shadow,
                  c.highlight);
}

void InflateRect(FrameRect& r, int d) {
    r.left -= d;
    r.top -= d;
    r.right += d;
    r.bottom += d;
}

// The pixels the drawing can touch: the two outer rings and the button.
QRegion FrameRegion(const QWidget* combo) {
    const QRect all = combo->rect();
    const int g = FlatComboButtonWidth(combo);
    QRegion region = QRegion(all) - QRegion(all.adjusted(2, 2, -2, -2));
    region += QRect(all.width() - 2 - g, 2, g, all.height() - 4);
    return region & all;
}

bool IsHoverEvent(const QEvent& event) {
    return event.type() == QEvent::HoverEnter || event.type() == QEvent::HoverMove ||
           event.type() == QEvent::HoverLeave;
}

} // namespace

// Installed on an attached box or its edit in place of a window procedure. It
// owns the box's hover timer and remembers which look the box shows.
class FlatComboSubclass final : public QObject {
public:
    FlatComboSubclass(QWidget* window, bool isCombo);

    // Takes the filter off and gives back what attaching changed, then goes;
    // while one of its events is still being handled it goes after that event.
    void Release();
    QTimer* HoverTimer() const { return m_hoverTimer; }
    // The widget's own handling of an event: the event goes through Qt's
    // delivery again, which this filter lets pass.
    void PassToWidget(QEvent* event);

    // The paint of the box: draws what was asked for since the last paint, or
    // else what the paint itself calls for.
    void OverpaintBox(const FlatComboEntry& entry);
    // Draws at once inside the box's paint; otherwise keeps the look for the
    // repaint it asks for, unless the box already shows it.
    void ShowLook(const FlatComboLook& look);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WindowDestroyed();
    void PaintLook(const FlatComboLook& look);

    QPointer<QWidget> m_window;
    QWidget* const m_address; // still compares after the widget is gone
    const bool m_isCombo;
    const bool m_hadMouseTracking;
    QTimer* m_hoverTimer = nullptr;
    QEvent* m_passingOn = nullptr;
    int m_busy = 0;
    bool m_released = false;
    bool m_windowGone = false;
    bool m_painting = false;
    std::optional<FlatComboLook> m_requested;
    std::optional<FlatComboLook> m_shown;
};

FlatComboSubclass::FlatComboSubclass(QWidget* window, bool isCombo)
    : m_window(window), m_address(window), m_isCombo(isCombo),
      m_hadMouseTracking(window->hasMouseTracking()) {
    if (m_isCombo) {
        m_hoverTimer = new QTimer(this);
        m_hoverTimer->setInterval(kHoverPeriodMs);
        connect(m_hoverTimer, &QTimer::timeout, this, [this] { FlatComboHoverTick(m_address); });
    }
    // Qt drops plain mouse moves of a widget without tracking before any
    // filter sees them; the hover starts from those moves.
    window->setMouseTracking(true);
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this] { WindowDestroyed(); });
}

void FlatComboSubclass::Release() {
    if (m_released)
        return;
    m_released = true;
    if (m_hoverTimer)
        m_hoverTimer->stop();
    if (!m_windowGone && m_window) {
        m_window->removeEventFilter(this);
        m_window->setMouseTracking(m_hadMouseTracking);
        if (m_isCombo)
            m_window->update();
    }
    if (m_busy == 0)
        delete this;
}

void FlatComboSubclass::WindowDestroyed() {
    m_windowGone = true;
    const int i = FindFlatCombo(m_address);
    if (i != -1) {
        if (m_isCombo) {
            FlatComboSubclass* const edit = FlatCombos[i].OldEditProc;
            RemoveFlatComboEntry(i);
            if (edit)
                edit->Release();
        } else {
            FlatCombos[i].OldEditProc = nullptr;
            FlatCombos[i].EditWnd = nullptr;
        }
    }
    Release();
}

bool FlatComboSubclass::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event == m_passingOn || m_released)
        return false;
    // The style's own hover tracking repaints the box when the mouse crosses
    // onto its arrow, and a paint of a box without focus draws it flat: the
    // raised look would drop while the mouse is still over the box. The hover
    // look drawn here stands in for the style's.
    if (m_isCombo && IsHoverEvent(*event))
        return true;
    ++m_busy;
    const bool done = FlatComboWndProc(m_window, event);
    --m_busy;
    if (m_released && m_busy == 0)
        delete this;
    return done;
}

void FlatComboSubclass::PassToWidget(QEvent* event) {
    QEvent* const outer = m_passingOn;
    m_passingOn = event;
    QCoreApplication::sendEvent(m_window, event);
    m_passingOn = outer;
}

void FlatComboSubclass::OverpaintBox(const FlatComboEntry& entry) {
    m_painting = true;
    if (m_requested)
        PaintLook(*m_requested);
    else
        DrawLook(entry, entry.Focused ? kRaisedLook : kFlatLook);
    m_painting = false;
}

void FlatComboSubclass::ShowLook(const FlatComboLook& look) {
    if (m_painting) {
        PaintLook(look);
        return;
    }
    // Comparing with what is on screen also ends the round of an edit whose
    // paint asks for a look and whose repaint would paint the edit again.
    if (!m_requested && m_shown == look)
        return;
    m_requested = look;
    if (m_window)
        m_window->update(FrameRegion(m_window));
}

void FlatComboSubclass::PaintLook(const FlatComboLook& look) {
    m_shown = look;
    m_requested.reset();
    QPainter painter(m_window);
    PaintFlatComboLook(painter, m_window->size(), look.look, look.colors, m_window->isEnabled(),
                       FlatComboButtonWidth(m_window), QApplication::palette());
}

void AttachFlatCombo(QComboBox* combo, quint32 face, quint32 shadow, quint32 highlight) {
    if (!combo || FindFlatCombo(combo) != -1)
        return;
    QWidget* const edit = combo->lineEdit();
    if (edit) {
        auto* const oldComboProc = new FlatComboSubclass(combo, true);
        auto* const oldEditProc = new FlatComboSubclass(edit, false);
        AddFlatComboEntry(oldComboProc, oldEditProc, combo, edit, face, shadow, highlight);
    } else {
        auto* const oldComboProc = new FlatComboSubclass(combo, true);
        AddFlatComboEntry(oldComboProc, nullptr, combo, nullptr, face, shadow, highlight);
    }
}

void DetachFlatCombo(QComboBox* combo) {
    const int i = FindFlatCombo(combo);
    if (i == -1)
        return;
    const FlatComboEntry entry = FlatCombos[i];
    if (entry.OldEditProc)
        entry.OldEditProc->Release();
    if (entry.OldComboProc)
        entry.OldComboProc->Release();
    RemoveFlatComboEntry(i);
}

int FindFlatCombo(const QWidget* window) {
    if (!window)
        return -1;
    for (int i = 0; i <= FlatComboUpperBound(); ++i) {
        if (FlatCombos[i].ComboWnd == window || FlatCombos[i].EditWnd == window)
            return i;
    }
    return -1;
}

int AddFlatComboEntry(FlatComboSubclass* oldComboProc, FlatComboSubclass* oldEditProc,
                      QComboBox* combo, QWidget* edit, quint32 face, quint32 shadow,
                      quint32 highlight) {
    FlatComboEntry entry;
    entry.OldComboProc = oldComboProc;
    entry.OldEditProc = oldEditProc;
    entry.ComboWnd = combo;
    entry.EditWnd = edit;
    entry.FaceColor = face;
    entry.ShadowColor = shadow;
    entry.HighlightColor = highlight;
    FlatCombos.append(entry);
    return FlatComboUpperBound();
}

void RemoveFlatComboEntry(int index) {
    if (index < 0 || index > FlatComboUpperBound())
        return;
    FlatCombos.removeAt(index);
}

int FlatComboUpperBound() {
    return int(FlatCombos.size()) - 1;
}

namespace {

void SetHoverTimer(const FlatComboEntry& entry) {
    if (entry.OldComboProc)
        entry.OldComboProc->HoverTimer()->start(kHoverPeriodMs);
}

void KillHoverTimer(const QWidget* window) {
    const int i = FindFlatCombo(window);
    if (i != -1 && FlatCombos[i].ComboWnd == window && FlatCombos[i].OldComboProc)
        FlatCombos[i].OldComboProc->HoverTimer()->stop();
}

// Mouse events are left to Qt's own delivery, which hands an ignored one on
// to the parents; passing one on from here would hand it to them twice. What
// follows draws only in the box's next paint, so acting before the box sees
// the event gives the same pixels.
void FollowMouse(int i, const QWidget* window, const QMouseEvent& event) {
    // A disabled window gets no mouse input of its own.
    if (!window->isEnabled())
        return;
    FlatComboEntry& entry = FlatCombos[i];
    switch (event.type()) {
    case QEvent::MouseMove:
        // The drop-down list takes the release of the press that opened it.
        if (entry.Pressed && !(event.buttons() & Qt::LeftButton))
            entry.Pressed = false;
        SetHoverTimer(entry);
        FlatComboHoverTick(entry.ComboWnd);
        break;
    case QEvent::MouseButtonPress:
        if (event.button() == Qt::LeftButton &&
            QApplication::widgetAt(CursorPos()) == entry.ComboWnd)
            entry.Pressed = true;
        break;
    case QEvent::MouseButtonRelease:
        if (event.button() == Qt::LeftButton)
            entry.Pressed = false;
        break;
    default:
        break;
    }
}

// A drop-down list takes the focus in Qt, not where the look was made: the box
// keeps its focus meanwhile.
bool IsPopupFocusChange(const QEvent& event) {
    return static_cast<const QFocusEvent&>(event).reason() == Qt::PopupFocusReason;
}

} // namespace

bool FlatComboWndProc(QWidget* window, QEvent* event) {
    int i = FindFlatCombo(window);
    if (i == -1)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        FollowMouse(i, window, *static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Paint:
        break;
    default:
        return false;
    }

    QComboBox* const combo = FlatCombos[i].ComboWnd;
    FlatComboSubclass* const subclass =
        window == combo ? FlatCombos[i].OldComboProc : FlatCombos[i].OldEditProc;
    if (subclass)
        subclass->PassToWidget(event);
    else
        QCoreApplication::sendEvent(window, event);
    // The widget's own handling may have detached the box.
    i = FindFlatCombo(combo);
    if (i == -1)
        return true;
    FlatComboEntry& entry = FlatCombos[i];
    switch (event->type()) {
    case QEvent::FocusIn:
        // The list's closing gives the focus back for a popup reason even where
        // its opening took it for another one.
        if (!IsPopupFocusChange(*event) || !entry.Focused) {
            entry.Focused = true;
            DrawLook(entry, kRaisedLook);
        }
        break;
    case QEvent::FocusOut:
        if (!IsPopupFocusChange(*event)) {
            entry.Focused = false;
            DrawLook(entry, kFlatLook);
        }
        break;
    case QEvent::Paint:
        if (window == combo && entry.OldComboProc)
            entry.OldComboProc->OverpaintBox(entry);
        else
            DrawLook(entry, entry.Focused ? kRaisedLook : kFlatLook);
        break;
    default:
        break;
    }
    return true;
}

void FlatComboHoverTick(QWidget* window) {
    const int i = FindFlatCombo(window);
    if (i == -1)
        return;
    const QPoint cursor = CursorPos();
    const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    FlatComboEntry& entry = FlatCombos[i];
    if (entry.Pressed) {
        KillHoverTimer(window);
        if (entry.Hot) {
            DrawLook(entry, kPressedLook);
            entry.Hot = false;
        }
        return;
    }
    if (!windowRect.contains(cursor) && !entry.Focused) {
        KillHoverTimer(window);
        if (entry.Hot) {
            DrawLook(entry, kFlatLook);
            entry.Hot = false;
        }
        return;
    }
    if (entry.Hot)
        return;
    entry.Hot = true;
    DrawLook(entry, kRaisedLook);
}

bool IsFlatComboHoverTimerActive(const QWidget* combo) {
    const int i = FindFlatCombo(combo);
    return i != -1 && FlatCombos[i].ComboWnd == combo && FlatCombos[i].OldComboProc &&
           FlatCombos[i].OldComboProc->HoverTimer()->isActive();
}

void DrawFlatCombo(QComboBox* combo, int look, quint32 outerTopLeft, quint32 outerBottomRight,
                   quint32 face, quint32 shadow, quint32 highlight) {
    if (drawHook)
        drawHook(combo, look);
    const int i = FindFlatCombo(combo);
    if (i == -1 || FlatCombos[i].ComboWnd != combo || !FlatCombos[i].OldComboProc)
        return;
    FlatCombos[i].OldComboProc->ShowLook(
        {look, {outerTopLeft, outerBottomRight, face, shadow, highlight}});
}

FlatComboDc::FlatComboDc(QPainter& painter, const QPalette& systemColors)
    : m_painter(painter), m_systemColors(systemColors) {}

void FlatComboDc::LineTo(int x, int y) {
    // A colour that could not be translated (all bits set) is used as it
    // comes: its low three bytes, white.
    const RgbColor rgb = UnpackColorRef(std::int32_t(m_penColor & 0xFFFFFF));
    const QColor color(rgb.red, rgb.green, rgb.blue);
    const QPoint from = m_current;
    m_current = QPoint(x, y);
    if (from.x() == x) {
        if (y > from.y())
            m_painter.fillRect(QRect(x, from.y(), 1, y - from.y()), color);
        else if (y < from.y())
            m_painter.fillRect(QRect(x, y + 1, 1, from.y() - y), color);
        return;
    }
    if (from.y() == y) {
        if (x > from.x())
            m_painter.fillRect(QRect(from.x(), y, x - from.x(), 1), color);
        else
            m_painter.fillRect(QRect(x + 1, y, from.x() - x, 1), color);
        return;
    }
    // Slanted lines: Bresenham, the end point left out.
    const int dx = std::abs(x - from.x());
    const int dy = -std::abs(y - from.y());
    const int sx = from.x() < x ? 1 : -1;
    const int sy = from.y() < y ? 1 : -1;
    int error = dx + dy;
    QPoint p = from;
    while (p != m_current) {
        m_painter.fillRect(QRect(p, QSize(1, 1)), color);
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (e2 <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
}

void Draw3DFrame(FlatComboDc& dc, const FrameRect& r, quint32 topLeft, quint32 bottomRight) {
    dc.SetPenColor(TranslateOleColor(topLeft, &dc.SystemColors()));
    dc.MoveTo(r.left, r.bottom - 1);
    dc.LineTo(r.left, r.top);
    dc.LineTo(r.right - 1, r.top);
    if (r.left == r.right)
        return;
    dc.SetPenColor(TranslateOleColor(bottomRight, &dc.SystemColors()));
    dc.LineTo(r.right - 1, r.bottom - 1);
    dc.LineTo(r.left, r.bottom - 1);
}

quint32 TranslateOleColor(quint32 color, const QPalette* palette) {
    if ((color & 0xFF000000) == 0)
        return color;
    if ((color & 0x80000000) == 0)
        return kNoColor;
    const quint32 index = color & 0x7FFFFFFF;
    if (index >= kSystemColors.size() || !kSystemColors[index])
        return kNoColor;
    const QPalette& colors = palette ? *palette : QApplication::palette();
    const QColor c = colors.color(kSystemColors[index]->group, kSystemColors[index]->role);
    return PackRgb(c.red(), c.green(), c.blue());
}

void PaintFlatComboLook(QPainter& painter, QSize client, int look, const FlatComboColors& colors,
                        bool enabled, int buttonWidth, const QPalette& systemColors) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    FlatComboDc dc(painter, systemColors);

    FrameRect r{0, 0, client.width(), client.height()};
    Draw3DFrame(dc, r, colors.outerTopLeft, colors.outerBottomRight);
    InflateRect(r, -1);
    const quint32 second = enabled ? colors.face : colors.highlight;
    Draw3DFrame(dc, r, second, second);
    InflateRect(r, -1);
    r.left = r.right - buttonWidth;
    Draw3DFrame(dc, r, colors.face, colors.face);
    InflateRect(r, -1);
    Draw3DFrame(dc, r, colors.face, colors.face);
    if (enabled && look >= kFlatLook && look <= kPressedLook) {
        r.top -= 1;
        r.bottom += 1;
        switch (look) {
        case kFlatLook:
            Draw3DFrame(dc, r, colors.highlight, colors.highlight);
            r.left -= 1;
            Draw3DFrame(dc, r, colors.highlight, colors.highlight);
            break;
        case kRaisedLook:
            Draw3DFrame(dc, r, colors.highlight, colors.shadow);
            break;
        case kPressedLook:
            Draw3DFrame(dc, r, colors.shadow, colors.highlight);
            break;
        }
    }
    painter.restore();
}

int FlatComboButtonWidth(const QWidget* combo) {
    // The button is as wide as a scroll bar's arrow button: the thumb-box width
    // the look was made with is that same size, and Qt names it the scroll bar
    // extent (the thumb itself has no fixed width in Qt).
    return combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
}

void SetFlatComboCursorSource(std::function<QPoint()> source) {
    cursorSource = std::move(source);
}

void SetFlatComboDrawHook(std::function<void(QComboBox*, int)> hook) {
    drawHook = std::move(hook);
}
