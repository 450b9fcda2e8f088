/*
 * Holds every interface text in English and Russian in one table indexed by UiText, and hands out
 * the one the language flag selects. The table's rows must follow the enum's order exactly, and a
 * compile-time check enforces this, so Text finds a row by turning the enum value into an index
 * without a search. GetSystemDefaultLangID maps the system locale to one of two numeric language
 * IDs. Texts with %1 and %2 are templates that callers fill with QString::arg, as
 * WriteCustomColorBlock does with a path and an error cause.
 */
#include "core/Language.h"

#include <QLocale>

#include <iterator>
#include <cstddef>

// The one-argument Text reads this at every call, so a text fetched before the flag changes keeps
// the language it was fetched in. The starting value false selects the Russian column.
bool UseEnglish = false;

namespace {

// These are the only two values GetSystemDefaultLangID can return.
constexpr int kLangIdRussianRussia = 1049;
constexpr int kLangIdEnglishUnitedStates = 1033;

// One row of the table: the enum value it belongs to and the two translations as UTF-8 byte
// strings, decoded only when Text asks for them.
struct TextPair {
    UiText id;
    const char* english; // UTF-8
    const char* russian; // UTF-8
};

// In the order of UiText, so a text's row is found by its value.
constexpr TextPair kTexts[] = {
    {UiText::SwatchTooltip, "DblClick For Paste Value In The Clipboard",
     "Для вставки в буфер обмена - двойной клик"},
    {UiText::PaletteTooltip, "Right Click For More Colors",
     "Клик правой кнопкой - для расширенных возможностей"},
    {UiText::SystemMenuAbout, "About Tintel...", "О программе"},
    {UiText::SystemMenuHomePage, "Home Page\tF1", "Страница в интернет\tF1"},
    {UiText::SystemMenuOnTop, "On Top", "Поверх всех"},
    {UiText::SystemMenuRestore, "Restore", "Восстановить"},
    {UiText::SystemMenuMove, "Move", "Переместить"},
    {UiText::SystemMenuSize, "Size", "Размер"},
    {UiText::SystemMenuMinimize, "Minimize", "Свернуть"},
    {UiText::SystemMenuMaximize, "Maximize", "Развернуть"},
    {UiText::SystemMenuClose, "Close\tAlt+F4", "Закрыть\tAlt+F4"},
    {UiText::TrayShow, "Show", "Показать"},
    {UiText::TrayOnTop, "On Top", "Поверх всех"},
    {UiText::TrayWebSite, "Web Site", "Домашняя страница"},
    {UiText::TrayAbout, "About...", "О программе..."},
    {UiText::TrayExit, "Exit", "Выход"},
    {UiText::PaletteBase, "Base Palette", "Основная палитра"},
    {UiText::PaletteAdditional, "Additional Palette", "Дополнительная палитра"},
    {UiText::PaletteWebSafe, "WebSafe (216) Palette", "'Безопасная' (216 цв.) палитра"},
    {UiText::PaletteWindows, "Windows Palette", "Системная палитра"},
    {UiText::PaletteNamedColors, "Named HTML Colors", "Именованные HTML-цвета"},
    {UiText::SwatchSaveCurrent, "Save Current", "Сохранить цвет"},
    {UiText::SwatchSavedColors, "Saved Colors", "Отобразить сохраненные цвета"},
    {UiText::SwatchTestColorForm, "Test Color Form", "Форма визуализации цвета"},
    {UiText::TestWindowCaption, "Test Color", "Форма визуализации"},
    {UiText::NamedColorsCaption, "Named HTML Colors", "Именованные HTML-цвета"},
    {UiText::SavedColorsCaption, "Saved Colors (%USERPROFILE%)", "Пользовательские цвета"},
    {UiText::ColorAlreadySaved, "Current color already exist!",
     "Выбранный цвет уже был сохранен ранее!"},
    {UiText::NoProfileForSavedColors,
     "The saved colors cannot be kept: neither USERPROFILE nor HOME names a profile directory.",
     "Сохранённые цвета негде хранить: ни USERPROFILE, ни HOME не указывают каталог профиля."},
    {UiText::NoProfileForCustomColors,
     "The custom colors cannot be kept: neither USERPROFILE nor HOME names a profile directory.",
     "Дополнительные цвета негде хранить: ни USERPROFILE, ни HOME не указывают каталог "
     "профиля."},
    {UiText::CannotReadFile, "Cannot read %1: %2", "Не удалось прочитать %1: %2"},
    {UiText::CannotSaveColor, "Cannot save the color to %1: %2",
     "Не удалось сохранить цвет в %1: %2"},
    {UiText::CannotRewriteFile, "Cannot rewrite %1: %2", "Не удалось перезаписать %1: %2"},
    {UiText::CannotRemoveFile, "Cannot remove %1: %2", "Не удалось удалить %1: %2"},
    {UiText::CannotWriteFile, "Cannot write %1: %2", "Не удалось записать %1: %2"},
    {UiText::CannotStoreSettings, "Cannot store the settings in %1: %2",
     "Не удалось сохранить настройки в %1: %2"},
    {UiText::FileInUse,
     "%1 is being changed by another Tintel; nothing was changed. Please try again.",
     "%1 сейчас изменяет другая копия Tintel; ничего не изменено. Повторите попытку."},
    {UiText::NotARegularFile, "not a regular file", "это не обычный файл"},
    {UiText::WriteRefused, "the file system refused the write", "файловая система отказала в записи"},
    // The C library's own texts for the causes a user's file meets most; the
    // Russian ones stand in where the system has no Russian messages.
    {UiText::ErrorNoSpace, "No space left on device", "На устройстве не осталось свободного места"},
    {UiText::ErrorQuota, "Disk quota exceeded", "Превышена дисковая квота"},
    {UiText::ErrorFileTooLarge, "File too large", "Файл слишком велик"},
    {UiText::ErrorPermissionDenied, "Permission denied", "Отказано в доступе"},
    {UiText::ErrorNotPermitted, "Operation not permitted", "Операция не позволена"},
    {UiText::ErrorReadOnlyFileSystem, "Read-only file system",
     "Файловая система доступна только для чтения"},
    {UiText::ErrorInputOutput, "Input/output error", "Ошибка ввода/вывода"},
    {UiText::ErrorNoSuchFile, "No such file or directory", "Нет такого файла или каталога"},
    {UiText::ErrorNotADirectory, "Not a directory", "Это не каталог"},
    {UiText::ErrorIsADirectory, "Is a directory", "Это каталог"},
    {UiText::ErrorNameTooLong, "File name too long", "Слишком длинное имя файла"},
    {UiText::PickFromScreen, "Pick from Screen", "Взять с экрана"},
    {UiText::CaptureTitle, "Pick from Screen", "Взять с экрана"},
    {UiText::CaptureNoSessionBus,
     "The screen cannot be captured: there is no D-Bus session bus to reach the desktop portal.",
     "Не удалось снять экран: нет сеансовой шины D-Bus для связи с порталом рабочего стола."},
    {UiText::CaptureNoPortal,
     "The screen cannot be captured: no desktop portal (xdg-desktop-portal) offers screenshots "
     "on this desktop.",
     "Не удалось снять экран: на этом рабочем столе нет портала (xdg-desktop-portal), "
     "который делает снимки экрана."},
    {UiText::CaptureCancelled, "The screenshot was cancelled; the colour is unchanged.",
     "Снимок экрана отменён; цвет не изменён."},
    {UiText::CapturePortalFailed, "The desktop portal could not take the screenshot.",
     "Портал рабочего стола не смог сделать снимок экрана."},
    {UiText::CaptureUnreadableImage, "The screenshot could not be read.",
     "Не удалось прочитать снимок экрана."},
    {UiText::CaptureWrongSize,
     "The screenshot (%1) does not match the screens (%2); the colour is unchanged.",
     "Снимок экрана (%1) не совпадает с экранами (%2); цвет не изменён."},
    {UiText::PickerHint,
     "Arrows: move by a pixel (Shift: by 10)   +/-: zoom   Enter: pick   Esc: cancel",
     "Стрелки: на пиксель (Shift: на 10)   +/-: масштаб   Enter: взять   Esc: отмена"},
    {UiText::SavedColorsExport, "Export…", "Экспорт…"},
    {UiText::SavedColorsImport, "Import…", "Импорт…"},
    {UiText::PaletteFilterGimp, "GIMP palette (*.gpl)", "Палитра GIMP (*.gpl)"},
    {UiText::PaletteFilterCss, "CSS custom properties (*.css)", "Свойства CSS (*.css)"},
    {UiText::PaletteFilterText, "List of colours (*.txt)", "Список цветов (*.txt)"},
    {UiText::PaletteFilterImport, "Palettes and lists of colours (*.gpl *.txt *.hex)",
     "Палитры и списки цветов (*.gpl *.txt *.hex)"},
    {UiText::PaletteFilterAll, "All files (*)", "Все файлы (*)"},
    {UiText::PaletteImported,
     "Colours added: %1. Skipped: %2 (already in the list or repeated in the file).",
     "Добавлено цветов: %1. Пропущено: %2 (уже в списке или повторяются в файле)."},
    {UiText::PaletteNotAFile,
     "%1 is not a palette: it is not a regular file (a folder, a pipe or a device).",
     "%1 — не палитра: это не обычный файл (папка, канал или устройство)."},
    {UiText::PaletteTooLarge, "%1 is not a palette: it is larger than %2 MB.",
     "%1 — не палитра: файл больше %2 МБ."},
    {UiText::PaletteUnreadable, "%1 cannot be read: %2", "Не удалось прочитать %1: %2"},
    {UiText::PaletteBinary, "%1 is not a palette: it holds binary data.",
     "%1 — не палитра: в файле двоичные данные."},
    {UiText::PaletteNoGimpHeader,
     "%1 is not a GIMP palette: its first line is not \"GIMP Palette\".",
     "%1 — не палитра GIMP: первая строка файла не «GIMP Palette»."},
    {UiText::PaletteBadLine,
     "%1 is not a palette: line %2 is neither a colour (R G B from 0 to 255, or #RRGGBB) nor a "
     "comment:\n%3",
     "%1 — не палитра: строка %2 — не цвет (R G B от 0 до 255 или #RRGGBB) и не "
     "комментарий:\n%3"},
    {UiText::PaletteNoColors, "%1 holds no colours.", "В файле %1 нет ни одного цвета."},
    {UiText::PaletteNotWritten, "The palette cannot be written to %1: %2",
     "Не удалось записать палитру в %1: %2"},
    {UiText::MenuContrast, "Contrast…", "Контраст…"},
    {UiText::ContrastWindowCaption, "Contrast", "Контраст"},
    {UiText::ContrastTextColor, "Text: %1", "Текст: %1"},
    {UiText::ContrastBackground, "Background: %1", "Фон: %1"},
    {UiText::ContrastUseCurrent, "Use Current as Background", "Текущий цвет в фон"},
    {UiText::ContrastSwap, "Swap", "Поменять местами"},
    {UiText::ContrastPickBackground, "Pick Background…", "Взять фон с экрана…"},
    {UiText::ContrastSampleNormal, "Normal text, 14 px", "Обычный текст, 14 пикс."},
    {UiText::ContrastSampleLarge, "Large text, 24 px bold", "Крупный текст, 24 пикс."},
    {UiText::ContrastRatio, "Contrast ratio %1", "Коэффициент контраста %1"},
    {UiText::ContrastAaNormal, "AA normal text (4.5:1)", "AA, обычный текст (4.5:1)"},
    {UiText::ContrastAaLarge, "AA large text (3:1)", "AA, крупный текст (3:1)"},
    {UiText::ContrastAaaNormal, "AAA normal text (7:1)", "AAA, обычный текст (7:1)"},
    {UiText::ContrastAaaLarge, "AAA large text (4.5:1)", "AAA, крупный текст (4.5:1)"},
    {UiText::ContrastNonText, "UI components (3:1)", "Элементы интерфейса (3:1)"},
    {UiText::ContrastPass, "Pass", "Да"},
    {UiText::ContrastFail, "Fail", "Нет"},
    {UiText::PasteColor, "Paste Color", "Вставить цвет"},
    {UiText::PasteNotAColor, "Not a colour", "Это не цвет"},
    {UiText::AccessibleRed, "Red", "Красный"},
    {UiText::AccessibleGreen, "Green", "Зелёный"},
    {UiText::AccessibleBlue, "Blue", "Синий"},
    {UiText::AccessibleHue, "Hue", "Тон"},
    {UiText::AccessibleSaturation, "Saturation", "Насыщенность"},
    {UiText::AccessibleLuminance, "Luminance", "Яркость"},
    {UiText::AccessibleDecimalBox, "%1 (decimal)", "%1 (десятичное)"},
    {UiText::AccessibleHexadecimalBox, "%1 (hexadecimal)", "%1 (шестнадцатеричное)"},
    {UiText::AccessibleSlider, "%1 slider, %2", "Ползунок «%1», %2"},
    {UiText::AccessibleLuminanceBar, "Luminance bar, %1", "Шкала яркости, %1"},
    {UiText::AccessibleSwatch, "Current colour, %1", "Текущий цвет, %1"},
    {UiText::AccessiblePalette, "Palette", "Палитра"},
    {UiText::AccessibleCodeBox, "Colour code", "Код цвета"},
    {UiText::AccessibleFormatBox, "Code format", "Формат кода"},
    {UiText::AccessibleMagnifier, "Magnifier", "Лупа"},
};

// Evaluated at compile time. Each row's id must equal its position, and the row count must equal
// AccessibleMagnifier plus one. A stray row, two swapped rows, or an enumerator inserted before
// AccessibleMagnifier without its row all stop the build. An enumerator added after
// AccessibleMagnifier also needs the bound below moved.
constexpr bool TextsFollowEnumOrder() {
    // std::size works in a constexpr function because kTexts is a built-in array of known length.
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        // The cast gives the enumerator's position because UiText sets no explicit values:
        // SwatchTooltip is 0, PaletteTooltip 1, and so on.
        if (static_cast<std::size_t>(kTexts[i].id) != i) {
            return false;
        }
    }
    // This bound catches a table that is correct as far as it goes but ends before
    // AccessibleMagnifier or runs past it, which the loop alone would pass.
    return std::size(kTexts) == static_cast<std::size_t>(UiText::AccessibleMagnifier) + 1;
}
// With the check beside the table, editing the enum or kTexts without the other fails at compile
// time instead of showing wrong or empty texts on screen.
static_assert(TextsFollowEnumOrder(), "kTexts must list every UiText in enum order");

} // namespace

// The answer depends on both language and territory; script and any other part of the locale are
// ignored.
int GetSystemDefaultLangID() {
    // Only Russian as spoken in Russia counts; ru_UA, ru_BY and the rest stay English.
    const QLocale system = QLocale::system();
    // For example, de_DE fails the language test and ru_KZ fails the territory test; both fall
    // through to 1033.
    if (system.language() == QLocale::Russian && system.territory() == QLocale::Russia) {
        // Returns the named constants instead of building an ID from the locale, so no other
        // number can come out.
        return kLangIdRussianRussia;
    }
    return kLangIdEnglishUnitedStates;
}

// Reads UseEnglish at this moment; the two-argument form gives a text in a fixed language whatever
// the flag says.
QString Text(UiText text) {
    return Text(text, UseEnglish);
}

// Looks the row up by position rather than by id, which holds only because of the static_assert
// above.
QString Text(UiText text, bool english) {
    // The enum value becomes a size_t, so a negative value cast in from an int wraps to a huge
    // index and is caught by the bound below.
    const auto index = static_cast<std::size_t>(text);
    // A value outside the table, such as one cast from an out-of-range integer, gives an empty
    // QString instead of reading past the array.
    if (index >= std::size(kTexts)) {
        return {};
    }
    const TextPair& pair = kTexts[index];
    // Both columns hold non-ASCII characters, for example the ellipsis in "Export…", so both need
    // the UTF-8 decoding.
    return QString::fromUtf8(english ? pair.english : pair.russian);
}
