#pragma once

#include "main_window/Form.h"

#include <QString>

#include <memory>

class HtmlView;
class PaletteFileDialog;
class QPushButton;

/// The saved colours window: the list as a page of rows with the colour's text,
/// a swatch and a delete mark. A swatch click makes that colour current, a
/// delete mark removes the colour from the list. A row of buttons below the
/// page exports the list to a palette file and imports one into it.
class sColor : public Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "sColor";

    sColor();
    ~sColor() override;

    HtmlView* WebBrowser1 = nullptr;

    /// Writes the page for the list and shows it; no list, no page.
    void BuildSavedColorsPage();
    /// Shows the list afresh in this window, at the same scroll.
    void ReloadSavedColorsPage();
    void WebBrowser1_BeforeNavigate2(const QString& URL, bool& Cancel);

    /// Where the shown page was written; empty while there is none.
    const QString& PagePath() const { return m_pagePath; }

    /// The file dialog of Export and Import; the standard one unless replaced.
    void SetPaletteFileDialog(std::unique_ptr<PaletteFileDialog> dialog);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString AddressWithinPageDirectory(const QString& URL) const;
    void CreatePaletteButtons();
    void cmdExport_Click();
    void cmdImport_Click();

    QString m_pagePath;
    QWidget* m_paletteButtons = nullptr;
    std::unique_ptr<PaletteFileDialog> m_paletteFileDialog;
};
