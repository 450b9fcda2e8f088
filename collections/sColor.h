#pragma once

#include "main_window/Form.h"

#include <QString>

class HtmlView;

/// The saved colours window: the list as a page of rows with the colour's text,
/// a swatch and a delete mark. A swatch click makes that colour current, a
/// delete mark removes the colour from the list.
class sColor : public Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "sColor";

    sColor();

    HtmlView* WebBrowser1 = nullptr;

    /// Writes the page for the list and shows it; no list, no page.
    void BuildSavedColorsPage();
    void WebBrowser1_BeforeNavigate2(const QString& URL, bool& Cancel);

    /// Where the shown page was written; empty while there is none.
    const QString& PagePath() const { return m_pagePath; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString AddressWithinPageDirectory(const QString& URL) const;

    QString m_pagePath;
};
