#pragma once

#include "main_window/Form.h"

/// The test window: the current colour over a large area. It has no controls;
/// its back colour follows the current colour (the main window's refresh sets
/// it through SetBackColor), and whenever it becomes active it hands the focus
/// on to the open tool windows so that it stays behind them.
class frmTest : public Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "frmTest";

    frmTest();

    /// Activates, in this order, the named colours window, the saved colours
    /// window, the contrast window and the main window, each when it is loaded and can take the
    /// focus; the last one activated ends up active and on top.
    void Form_GotFocus();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool event(QEvent* event) override;
};
