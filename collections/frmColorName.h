#pragma once

#include "main_window/Form.h"

#include <QString>

class HtmlView;

/// The named colours window: the program's page of 143 named web colours. A
/// click on a swatch makes that colour current.
class frmColorName : public Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "frmColorName";

    frmColorName();

    HtmlView* WebBrowser1 = nullptr;

    void WebBrowser1_NavigateComplete2(const QString& URL);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;
};
