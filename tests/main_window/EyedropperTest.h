#pragma once

// The main window's eyedropper test, one class whose cases live in two files:
// the pick itself, and what the palette picture and the swatch show and open.

#include "tests/main_window/MainWindowTestSupport.h"

#include <QList>
#include <QObject>
#include <QPoint>

#include <functional>

// Where the main window asked for its menus.
struct MenuLog {
    QList<QPoint> palette;
    QList<QPoint> swatch;
};

class TestEyedropper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutRule_data();
    void layoutRule();
    void layoutChosenAtPress_data();
    void layoutChosenAtPress();
    void placeOnTheWindowsScreen_data();
    void placeOnTheWindowsScreen();
    void grownWindowStaysOnTheScreen();
    void pickFollowsTheCursorOverAnotherWindow();
    void unreadablePixelGivesRed_data();
    void unreadablePixelGivesRed();
    void clickPicksFromThePalettePicture_data();
    void clickPicksFromThePalettePicture();
    void eyedropperCursorOnlyWhilePicking();
    void storedPalettePictureShows_data();
    void storedPalettePictureShows();
    void popUpMenus_data();
    void popUpMenus();
    void escThatClosedAMenuKeepsTheProgram();
    void otherButtonsDuringAPick_data();
    void otherButtonsDuringAPick();
    void lostReleaseEndsThePick();
    void minimiseGoesToTheTray_data();
    void minimiseGoesToTheTray();

private:
    TemporaryProfile m_profile;
    MenuLog m_menus;
    // Notes the menu requests of each main window a case loads.
    QMetaObject::Connection m_menuLog;
    // The main window's swatch menu request answered by the case instead.
    static void AnswerSwatchMenu(frmDIruro& form, std::function<void(const QPoint&)> answer);
};
