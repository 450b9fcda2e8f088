#include "PopupCommands.h"

#include "Forms.h"
#include "PalettePictures.h"
#include "PictureBox.h"
#include "frmDIruro.h"

#include <QPixmap>

PopupCommands& PopupMenuCommands() {
    static PopupCommands commands;
    return commands;
}

void ShowPalettePicture(int number) {
    Forms::Get<frmDIruro>().PicClr[0]->SetPicture(QPixmap::fromImage(PalettePicture(number)));
}
