#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QtGlobal>

#include <functional>

class QComboBox;
class QEvent;
class QPainter;
class QPalette;
class QWidget;

// Flat combo-box look: a combo box drawn flat that lifts while the mouse is
// over it or it has the focus, and shows its button pushed in after a left
// press on it.
//
// Colours are OLE colours: top bit set = system colour index in the low bits
// (0x8000000F button face, 0x80000010 button shadow, 0x80000014 3D highlight),
// otherwise red + green * 256 + blue * 65536.

inline constexpr quint32 kOleButtonFace = 0x8000000F;
inline constexpr quint32 kOleButtonShadow = 0x80000010;
inline constexpr quint32 kOleButtonHighlight = 0x80000014;
// What an OLE colour that names no colour translates to.
inline constexpr quint32 kNoColor = 0xFFFFFFFF;

// The looks DrawFlatCombo draws.
inline constexpr int kFlatLook = 0;
inline constexpr int kRaisedLook = 1;
inline constexpr int kPressedLook = 2;

// Stands for a replaced window procedure: the event filter installed on the box
// or its edit, which hands every event on to the widget's own handling.
class FlatComboSubclass;

struct FlatComboEntry {
    FlatComboSubclass* OldComboProc = nullptr;
    FlatComboSubclass* OldEditProc = nullptr; // null when the box has no edit
    QComboBox* ComboWnd = nullptr;
    QWidget* EditWnd = nullptr; // the box's line edit, null when none
    quint32 FaceColor = 0;
    quint32 ShadowColor = 0;
    quint32 HighlightColor = 0;
    bool Pressed = false; // left press on the box itself, not released on it since
    bool Hot = false;     // the hover tick drew the raised look and nothing replaced it
    bool Focused = false; // the box or its edit has the keyboard focus
};

// The attached boxes in the order they were attached.
extern QList<FlatComboEntry> FlatCombos;

/// Attaches the look; nothing is drawn until the box's next paint, focus change
/// or mouse move. Attaching an attached box (or its edit's box) again changes
/// nothing, its colours included.
void AttachFlatCombo(QComboBox* combo, quint32 face, quint32 shadow, quint32 highlight);

/// Gives the box back its own look; a box that is not attached is left alone.
void DetachFlatCombo(QComboBox* combo);

/// Index of the entry whose box or edit is the window, or -1.
int FindFlatCombo(const QWidget* window);
/// Appends an entry with its flags cleared and returns its index.
int AddFlatComboEntry(FlatComboSubclass* oldComboProc, FlatComboSubclass* oldEditProc,
                      QComboBox* combo, QWidget* edit, quint32 face, quint32 shadow,
                      quint32 highlight);
/// Removes the entry, moving the later ones down; an index out of range is ignored.
void RemoveFlatComboEntry(int index);
/// Last index of FlatCombos, -1 when empty.
int FlatComboUpperBound();

/// What the filter of an attached box or edit does with each event: the look
/// follows focus, paint, mouse move and left button, drawn over what the widget
/// paints itself. Returns true when the widget has had the event already (paint
/// and focus go to it first), false when Qt is still to hand it over.
bool FlatComboWndProc(QWidget* window, QEvent* event);

/// One tick of the 10 ms hover timer of the box.
void FlatComboHoverTick(QWidget* window);
/// True while the hover timer of the attached box runs.
bool IsFlatComboHoverTimerActive(const QWidget* combo);

/// Draws the look over the box: at once inside the box's paint, otherwise
/// stored and drawn by the repaint it asks for.
void DrawFlatCombo(QComboBox* combo, int look, quint32 outerTopLeft, quint32 outerBottomRight,
                   quint32 face, quint32 shadow, quint32 highlight);

/// A rectangle as the frame drawing counts it: right and bottom exclusive.
struct FrameRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// A line-drawing surface with a current position: LineTo draws its start
/// pixel and stops one pixel short of its end.
class FlatComboDc {
public:
    FlatComboDc(QPainter& painter, const QPalette& systemColors);
    void SetPenColor(quint32 rgb) { m_penColor = rgb; }
    void MoveTo(int x, int y) { m_current = QPoint(x, y); }
    void LineTo(int x, int y);
    QPoint CurrentPosition() const { return m_current; }
    const QPalette& SystemColors() const { return m_systemColors; }

private:
    QPainter& m_painter;
    const QPalette& m_systemColors;
    QPoint m_current;
    quint32 m_penColor = 0;
};

/// One-pixel frame: top-left colour on the left column and top row, the
/// bottom-right colour on the rest; every pixel is drawn once.
void Draw3DFrame(FlatComboDc& dc, const FrameRect& r, quint32 topLeft, quint32 bottomRight);

/// The RGB colour of an OLE colour, system colours taken from the palette (the
/// application's when null); kNoColor when it names no colour.
quint32 TranslateOleColor(quint32 color, const QPalette* palette = nullptr);

/// The five colours a look is drawn with (OLE colours).
struct FlatComboColors {
    quint32 outerTopLeft = 0;
    quint32 outerBottomRight = 0;
    quint32 face = 0;
    quint32 shadow = 0;
    quint32 highlight = 0;
    bool operator==(const FlatComboColors&) const = default;
};

/// Paints the frames of a look for a box of the given client size, with the
/// drop-down button buttonWidth pixels wide; what DrawFlatCombo draws.
void PaintFlatComboLook(QPainter& painter, QSize client, int look, const FlatComboColors& colors,
                        bool enabled, int buttonWidth, const QPalette& systemColors);

/// Width of the box's drop-down button in the drawing.
int FlatComboButtonWidth(const QWidget* combo);

// Seams for tests. Each takes an empty function to go back to the real one.
/// Where the cursor is, in global coordinates (QCursor::pos()).
void SetFlatComboCursorSource(std::function<QPoint()> source);
/// Called by every DrawFlatCombo with the box and the look.
void SetFlatComboDrawHook(std::function<void(QComboBox*, int)> hook);
