#pragma once

#include <QString>

// 1049 (Russian, Russia) when the system locale is Russian in Russia, 1033 otherwise.
int GetSystemDefaultLangID();

// The interface language flag: false (Russian) until the main window's load
// decides it, then fixed for the run.
extern bool UseEnglish;

// Every text that exists in English and Russian.
enum class UiText {
    SwatchTooltip,
    PaletteTooltip,
    SystemMenuAbout,
    SystemMenuHomePage,
    SystemMenuOnTop,
    SystemMenuRestore,
    SystemMenuMove,
    SystemMenuSize,
    SystemMenuMinimize,
    SystemMenuMaximize,
    SystemMenuClose,
    TrayShow,
    TrayOnTop,
    TrayWebSite,
    TrayAbout,
    TrayExit,
    PaletteBase,
    PaletteAdditional,
    PaletteWebSafe,
    PaletteWindows,
    PaletteNamedColors,
    SwatchSaveCurrent,
    SwatchSavedColors,
    SwatchTestColorForm,
    TestWindowCaption,
    NamedColorsCaption,
    SavedColorsCaption,
    ColorAlreadySaved,
    PickFromScreen,
    CaptureTitle,
    CaptureNoSessionBus,
    CaptureNoPortal,
    CaptureCancelled,
    CapturePortalFailed,
    CaptureUnreadableImage,
    CaptureWrongSize,
    PickerHint,
    MenuContrast,
    ContrastWindowCaption,
    ContrastTextColor,
    ContrastBackground,
    ContrastUseCurrent,
    ContrastSwap,
    ContrastPickBackground,
    ContrastSampleNormal,
    ContrastSampleLarge,
    ContrastRatio,
    ContrastAaNormal,
    ContrastAaLarge,
    ContrastAaaNormal,
    ContrastAaaLarge,
    ContrastNonText,
    ContrastPass,
    ContrastFail,
    PasteColor,
    PasteNotAColor,
    AccessibleRed,
    AccessibleGreen,
    AccessibleBlue,
    AccessibleHue,
    AccessibleSaturation,
    AccessibleLuminance,
    AccessibleDecimalBox,
    AccessibleHexadecimalBox,
    AccessibleSlider,
    AccessibleLuminanceBar,
    AccessibleSwatch,
    AccessiblePalette,
    AccessibleCodeBox,
    AccessibleFormatBox,
    AccessibleMagnifier,
};

// The text in the language UseEnglish selects.
QString Text(UiText text);
QString Text(UiText text, bool english);
