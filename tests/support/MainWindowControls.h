#pragma once

#include "main_window/ColorLabel.h"
#include "main_window/FrameBox.h"
#include "main_window/PictureBox.h"
#include "main_window/ShapeBox.h"
#include "main_window/ValueBox.h"
#include "main_window/frmDIruroUi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

// The main window's controls, found by the names they carry, as a user's
// tools would find them.
inline frmDIruroUi Controls(const QWidget& form) {
    frmDIruroUi ui;
    ui.findIn(&form);
    return ui;
}
