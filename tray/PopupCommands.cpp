/*
 * Gives the menus one shared command set and hands palette pictures to the main window.
 */
#include "tray/PopupCommands.h"

#include "main_window/Forms.h"
#include "core/PalettePictures.h"
#include "main_window/frmDIruro.h"

#include <QPixmap>

PopupCommands& PopupMenuCommands() {
    // Created on the first call; every caller then shares this one instance.
    static PopupCommands commands;
    return commands;
}

void ShowPalettePicture(int number) {
    Forms::Get<frmDIruro>().ShowPalettePicture(QPixmap::fromImage(PalettePicture(number)));
}
