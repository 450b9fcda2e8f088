#pragma once

#include <QtGlobal>

class QComboBox;
class QWidget;

/// Gives the combo box a flat look that lifts while the mouse is over it or it
/// has the focus, and shows its button pushed in after a left press on it.
/// Colours are OLE colours: top bit set = system colour index in the low bits
/// (0x8000000F button face, 0x80000010 button shadow, 0x80000014 3D highlight),
/// otherwise red + green * 256 + blue * 65536. Attaching an attached box again
/// changes nothing, its colours included.
void AttachFlatCombo(QComboBox* combo, quint32 face, quint32 shadow, quint32 highlight);

/// Gives the box back its own look; a box that is not attached is left alone.
void DetachFlatCombo(QComboBox* combo);
