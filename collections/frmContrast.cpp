/*
 * The contrast window shows the current colour as text over a background, with the contrast ratio
 * and a pass or fail for each criterion. The text colour is copied from CurrentColor at load and
 * then follows the main window's currentColorShown signal. The background is read from the
 * settings and stored again on every change. Use Current, Swap and screen picks all go through
 * SetBackground, and Refresh redraws the sample, the codes, the ratio and the verdicts from m_text
 * and m_background. Controls are built in the constructor and get their texts only when Localize
 * runs at load.
 */
#include "collections/frmContrast.h"

#include "core/CodeFormats.h"
#include "collections/CollectionWindows.h"
#include "main_window/ColorLabel.h"
#include "main_window/Forms.h"
#include "core/Language.h"
#include "main_window/ScreenPick.h"
#include "core/SettingsStore.h"
#include "main_window/frmDIruro.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indexed like ContrastCriterion: Localize and Refresh both walk this array and the criteria with
// the same index.
constexpr UiText kCriterionTexts[kContrastCriterionCount] = {
    UiText::ContrastAaNormal, UiText::ContrastAaLarge, UiText::ContrastAaaNormal,
    UiText::ContrastAaaLarge, UiText::ContrastNonText};

// WCAG's normal and large text, in CSS pixels.
constexpr int kNormalTextPixels = 14;
constexpr int kLargeTextPixels = 24;

QLabel* NewLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* NewButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Null while the main window is not loaded, so every caller checks.
frmDIruro* MainWindow() {
    return static_cast<frmDIruro*>(Forms::Find(QString::fromLatin1(frmDIruro::kFormName)));
}

} // namespace

frmContrast::frmContrast() : Form(QString::fromLatin1(kFormName)) {
    CreateControls();
}

frmContrast::~frmContrast() = default;

void frmContrast::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateSample());
    m_colors = NewLabel(QStringLiteral("Colors"), this);
    layout->addWidget(m_colors);
    m_ratio = NewLabel(QStringLiteral("Ratio"), this);
    // The ratio is the window's headline figure, so its label is bold.
    QFont ratioFont = m_ratio->font();
    ratioFont.setBold(true);
    m_ratio->setFont(ratioFont);
    layout->addWidget(m_ratio);
    layout->addWidget(CreateResults());
    layout->addWidget(CreateButtons());
    // A small window of fixed size: it holds nothing that grows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* frmContrast::CreateSample() {
    m_sample = new QWidget(this);
    m_sample->setObjectName(QStringLiteral("Sample"));
    // Without auto-fill the palette's Window colour would not be painted behind the samples, and
    // the background would not show.
    m_sample->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_sample);
    layout->setContentsMargins(12, 10, 12, 10);
    m_sampleNormal = NewLabel(QStringLiteral("SampleNormal"), m_sample);
    QFont normal = m_sampleNormal->font();
    normal.setPixelSize(kNormalTextPixels);
    m_sampleNormal->setFont(normal);
    m_sampleLarge = NewLabel(QStringLiteral("SampleLarge"), m_sample);
    // The large sample starts as a copy of the normal font, so it differs only in pixel size and
    // weight.
    QFont large = normal;
    large.setPixelSize(kLargeTextPixels);
    large.setBold(true);
    m_sampleLarge->setFont(large);
    layout->addWidget(m_sampleNormal);
    layout->addWidget(m_sampleLarge);
    return m_sample;
}

QWidget* frmContrast::CreateResults() {
    auto* results = new QWidget(this);
    auto* grid = new QGridLayout(results);
    grid->setContentsMargins(0, 0, 0, 0);
    // Row i holds criterion i's name on the left and its verdict right-aligned; Refresh fills the
    // verdicts.
    for (int i = 0; i < kContrastCriterionCount; ++i) {
        m_criteria[i] = NewLabel(QStringLiteral("Criterion%1").arg(i), results);
        m_verdicts[i] = NewLabel(QStringLiteral("Verdict%1").arg(i), results);
        grid->addWidget(m_criteria[i], i, 0);
        grid->addWidget(m_verdicts[i], i, 1, Qt::AlignRight);
    }
    return results;
}

QWidget* frmContrast::CreateButtons() {
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    m_useCurrent = NewButton("UseCurrent", buttons);
    m_swap = NewButton("Swap", buttons);
    m_pick = NewButton("PickBackground", buttons);
    row->addWidget(m_useCurrent);
    row->addWidget(m_swap);
    row->addWidget(m_pick);
    connect(m_useCurrent, &QPushButton::clicked, this, &frmContrast::UseCurrentAsBackground);
    connect(m_swap, &QPushButton::clicked, this, &frmContrast::SwapColors);
    connect(m_pick, &QPushButton::clicked, this, &frmContrast::PickBackground);
    return buttons;
}

void frmContrast::Localize() {
    setWindowTitle(Text(UiText::ContrastWindowCaption));
    m_sampleNormal->setText(Text(UiText::ContrastSampleNormal));
    m_sampleLarge->setText(Text(UiText::ContrastSampleLarge));
    for (int i = 0; i < kContrastCriterionCount; ++i) {
        m_criteria[i]->setText(Text(kCriterionTexts[i]));
    }
    m_useCurrent->setText(Text(UiText::ContrastUseCurrent));
    m_swap->setText(Text(UiText::ContrastSwap));
    m_pick->setText(Text(UiText::ContrastPickBackground));
}

void frmContrast::Form_Load() {
    // The language is decided by the main window's load, which comes first.
    Localize();
    setWindowIcon(MainWindowIcon());
    // Until the main window signals a new colour, the text colour is the current colour as it was
    // at load.
    m_text = CurrentColor;
    m_background = ReadContrastBackground();
    if (frmDIruro* main = MainWindow()) {
        // Without a main window the text colour stays as loaded, except when this window changes
        // it itself.
        connect(main, &frmDIruro::currentColorShown, this, &frmContrast::ShowTextColor);
    }
    // The position comes from the same tintelcleft and tintelctop keys that Form_Unload writes.
    Move(ReadGeometry(SettingKey::tintelcleft, {}), ReadGeometry(SettingKey::tintelctop, {}));
    Refresh();
}

void frmContrast::Form_Unload() {
    // Destroying any picker first means no pick can reach this window after it has been unloaded.
    m_screenPick.reset();
    // A minimised window's position is not stored, so the last stored position remains.
    if (isMinimized()) {
        return;
    }
    StoreNumber(SettingKey::tintelcleft, Left());
    StoreNumber(SettingKey::tintelctop, Top());
}

void frmContrast::ShowTextColor(RgbColor color) {
    // A colour equal to the one shown causes no redraw, so a second delivery of the same colour is
    // harmless.
    if (color == m_text) {
        return;
    }
    m_text = color;
    Refresh();
}

void frmContrast::SetBackground(RgbColor color) {
    m_background = color;
    // Each change is written to the settings at once, not only at unload.
    StoreContrastBackground(color);
    Refresh();
}

void frmContrast::UseCurrentAsBackground() {
    SetBackground(CurrentColor);
}

void frmContrast::SwapColors() {
    // Both colours are copied first because SetBackground overwrites m_background; with black text
    // on white, the background becomes black and the current colour white.
    const RgbColor text = m_text;
    const RgbColor background = m_background;
    SetBackground(text);
    ChangeCurrentColor(background);
}

void frmContrast::ChangeCurrentColor(RgbColor color) {
    CurrentColor = color;
    // The main window's refresh brings the colour back here; without one, the
    // window shows it itself.
    RefreshMainWindow();
    // When the main window's refresh has already delivered the colour, this call finds it
    // unchanged and does nothing.
    ShowTextColor(color);
}

void frmContrast::PickBackground() {
    // The picker is created once, on the first pick, and its two connections are made only then.
    if (!m_screenPick) {
        m_screenPick = std::make_unique<ScreenPick>();
        connect(m_screenPick.get(), &ScreenPick::picked, this, &frmContrast::SetBackground);
        connect(m_screenPick.get(), &ScreenPick::failed, this, &frmContrast::ShowPickFailure);
    }
    const frmDIruro* main = MainWindow();
    // Picks use the main window's code format, or the stored one when the main window is not
    // loaded.
    m_screenPick->Start(main ? main->FormatIndex() : ReadFormat());
}

void frmContrast::ShowPickFailure(const QString& message) {
    // The box is opened without blocking and deletes itself when closed.
    auto* box = new QMessageBox(QMessageBox::Warning, Text(UiText::CaptureTitle), message,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void frmContrast::Refresh() {
    QPalette sample = m_sample->palette();
    // The sample's palette carries both colours, so both labels inside it draw in the text colour.
    sample.setColor(QPalette::Window, ToQColor(PackRgb(m_background)));
    sample.setColor(QPalette::WindowText, ToQColor(PackRgb(m_text)));
    m_sample->setPalette(sample);
    // Both codes use list index 0 of FormatCode's formats, whatever format the main window shows.
    m_colors->setText(Text(UiText::ContrastTextColor).arg(CodeTextOf(m_text, 0)) +
                      QStringLiteral("   ") +
                      Text(UiText::ContrastBackground).arg(CodeTextOf(m_background, 0)));
    const double ratio = ContrastRatio(m_text, m_background);
    m_ratio->setText(Text(UiText::ContrastRatio).arg(ContrastRatioText(ratio)));
    for (int i = 0; i < kContrastCriterionCount; ++i) {
        // Every verdict is recomputed from the one ratio, with green for a pass and red for a
        // fail.
        const bool pass = Passes(ratio, ContrastCriterion(i));
        m_verdicts[i]->setText(Text(pass ? UiText::ContrastPass : UiText::ContrastFail));
        QPalette verdict = m_verdicts[i]->palette();
        verdict.setColor(QPalette::WindowText, pass ? QColor(0, 110, 40) : QColor(180, 0, 0));
        m_verdicts[i]->setPalette(verdict);
    }
}
