#pragma once

#include "core/Contrast.h"
#include "main_window/Form.h"

#include <array>
#include <memory>

class QLabel;
class QPushButton;
class ScreenPick;

/// The contrast window: the current colour as text over a background colour
/// of its own, with the WCAG contrast ratio and the criteria it meets. The
/// text colour follows the current colour while the window is open; the
/// background is kept in the settings ("tintelcback").
class frmContrast : public Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "frmContrast";

    frmContrast();
    ~frmContrast() override;

    RgbColor TextColor() const { return m_text; }
    RgbColor Background() const { return m_background; }

    /// The main window's refresh hands every new current colour here.
    void ShowTextColor(RgbColor color);
    void SetBackground(RgbColor color);

    void UseCurrentAsBackground();
    /// The background becomes the current colour and the current colour the background.
    void SwapColors();
    /// The frozen-screen picker; a pick becomes the background.
    void PickBackground();

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void CreateControls();
    QWidget* CreateSample();
    QWidget* CreateResults();
    QWidget* CreateButtons();
    void Localize();
    void Refresh();
    // Puts a new current colour through the main window's refresh.
    void ChangeCurrentColor(RgbColor color);
    void ShowPickFailure(const QString& message);

    RgbColor m_text;
    RgbColor m_background{255, 255, 255};

    QWidget* m_sample = nullptr;
    QLabel* m_sampleNormal = nullptr;
    QLabel* m_sampleLarge = nullptr;
    QLabel* m_colors = nullptr;
    QLabel* m_ratio = nullptr;
    std::array<QLabel*, kContrastCriterionCount> m_criteria{};
    std::array<QLabel*, kContrastCriterionCount> m_verdicts{};
    QPushButton* m_useCurrent = nullptr;
    QPushButton* m_swap = nullptr;
    QPushButton* m_pick = nullptr;
    std::unique_ptr<ScreenPick> m_screenPick;
};
