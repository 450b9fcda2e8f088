/*
 * Checks the interface texts. Each UiText must give its English and Russian string when the
 * language is passed in, and the same strings when Text reads the global UseEnglish flag. The flag
 * starts false, and texts puts it back after changing it, so the global is left as it was found.
 * The system language check runs only when the environment names the expected identifier.
 */
#include "core/Language.h"

#include <QTest>

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void englishOnlyOnceTheMainWindowDecides();
    void texts_data();
    void texts();
    void systemLanguage();
};

void TestLanguage::englishOnlyOnceTheMainWindowDecides() {
    // The flag must be false before anything sets it, so Russian is the starting language.
    QCOMPARE(UseEnglish, false);
}

void TestLanguage::texts_data() {
    QTest::addColumn<UiText>("text");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    struct Row {
        const char* name;
        UiText text;
        const char* english;
        const char* russian;
    };
    // Each row gives the test row's tag, the key and both expected strings. The literals are
    // UTF-8, hence QString::fromUtf8 below.
    const Row rows[] = {
        {"SwatchTooltip", UiText::SwatchTooltip, "DblClick For Paste Value In The Clipboard",
         "Для вставки в буфер обмена - двойной клик"},
        {"PaletteTooltip", UiText::PaletteTooltip, "Right Click For More Colors",
         "Клик правой кнопкой - для расширенных возможностей"},
        {"SystemMenuAbout", UiText::SystemMenuAbout, "About Tintel...", "О программе"},
        {"SystemMenuHomePage", UiText::SystemMenuHomePage, "Home Page\tF1",
         "Страница в интернет\tF1"},
        {"SystemMenuOnTop", UiText::SystemMenuOnTop, "On Top", "Поверх всех"},
        {"TrayShow", UiText::TrayShow, "Show", "Показать"},
        {"TrayOnTop", UiText::TrayOnTop, "On Top", "Поверх всех"},
        {"TrayWebSite", UiText::TrayWebSite, "Web Site", "Домашняя страница"},
        {"TrayAbout", UiText::TrayAbout, "About...", "О программе..."},
        {"TrayExit", UiText::TrayExit, "Exit", "Выход"},
        {"PaletteBase", UiText::PaletteBase, "Base Palette", "Основная палитра"},
        {"PaletteAdditional", UiText::PaletteAdditional, "Additional Palette",
         "Дополнительная палитра"},
        {"PaletteWebSafe", UiText::PaletteWebSafe, "WebSafe (216) Palette",
         "'Безопасная' (216 цв.) палитра"},
        {"PaletteWindows", UiText::PaletteWindows, "Windows Palette", "Системная палитра"},
        {"PaletteNamedColors", UiText::PaletteNamedColors, "Named HTML Colors",
         "Именованные HTML-цвета"},
        {"SwatchSaveCurrent", UiText::SwatchSaveCurrent, "Save Current", "Сохранить цвет"},
        {"SwatchSavedColors", UiText::SwatchSavedColors, "Saved Colors",
         "Отобразить сохраненные цвета"},
        {"SwatchTestColorForm", UiText::SwatchTestColorForm, "Test Color Form",
         "Форма визуализации цвета"},
        {"TestWindowCaption", UiText::TestWindowCaption, "Test Color", "Форма визуализации"},
        {"NamedColorsCaption", UiText::NamedColorsCaption, "Named HTML Colors",
         "Именованные HTML-цвета"},
        {"SavedColorsCaption", UiText::SavedColorsCaption, "Saved Colors (%USERPROFILE%)",
         "Пользовательские цвета"},
        {"ColorAlreadySaved", UiText::ColorAlreadySaved, "Current color already exist!",
         "Выбранный цвет уже был сохранен ранее!"},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name) << row.text << QString::fromUtf8(row.english)
                                << QString::fromUtf8(row.russian);
    }
}

void TestLanguage::texts() {
    QFETCH(UiText, text);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    // Passing the language explicitly must not depend on UseEnglish.
    QCOMPARE(Text(text, true), english);
    QCOMPARE(Text(text, false), russian);

    // UseEnglish is global, so its value is saved and restored to keep other slots and rows seeing
    // what they expect.
    const bool saved = UseEnglish;
    UseEnglish = true;
    QCOMPARE(Text(text), english);
    UseEnglish = false;
    QCOMPARE(Text(text), russian);
    UseEnglish = saved;
}

// The expected identifier comes from the run's environment (see CMakeLists.txt),
// next to the LANG it goes with.
void TestLanguage::systemLanguage() {
    const QByteArray expected = qgetenv("TINTEL_EXPECT_LANG_ID");
    // Without TINTEL_EXPECT_LANG_ID the test is skipped, since there is nothing to compare with.
    if (expected.isEmpty()) {
        QSKIP("run without an expected language identifier");
    }
    // toInt turns the variable into the number compared; a value that is not a whole number reads
    // as 0.
    QCOMPARE(GetSystemDefaultLangID(), expected.toInt());
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
