/*
 * Changes the saved colours list and keeps its window in step. Saving and deleting each call the
 * list code, report a failure in a critical box, and then reload, open or close the saved colours
 * window according to the result. The window is found by its form name.
 */
#include "collections/SavedColorsCommands.h"

#include "collections/CollectionWindows.h"
#include "main_window/Forms.h"
#include "core/Language.h"
#include "main_window/MsgBox.h"
#include "core/SavedColors.h"
#include "collections/HtmlView.h"
#include "collections/sColor.h"

void ReloadOpenSavedColorsWindow() {
    // Whatever form is registered under sColor's name is treated as an sColor.
    if (Form* open = Forms::Find(QString::fromLatin1(sColor::kFormName))) {
        static_cast<sColor*>(open)->ReloadSavedColorsPage();
    }
}

void SaveCurrentColor() {
    const SaveResult result = SaveColorLine(SavedColorLine(CurrentColor));
    switch (result.status) {
    // A colour already in the list is reported, and the window is left as it is.
    case SaveResult::AlreadyListed:
        ShowInformation(Text(UiText::ColorAlreadySaved));
        return;
    case SaveResult::Failed:
        ShowCriticalError(result.error);
        return;
    case SaveResult::Saved:
        break;
    }
    ReloadOpenSavedColorsWindow();
}

void DeleteSavedColor(const QString& target) {
    const DeleteResult result = DeleteColorLine(target);
    if (result.status == DeleteResult::Failed) {
        ShowCriticalError(result.error);
        return;
    }
    Form* open = Forms::Find(QString::fromLatin1(sColor::kFormName));
    // Every status other than Failed and Reopen unloads the window found.
    if (result.status != DeleteResult::Reopen) {
        Forms::Unload(open);
    } else if (open) {
        static_cast<sColor*>(open)->ReloadSavedColorsPage();
    } else {
        // No window is open, so the list is shown in a newly opened one.
        ShowSavedColors();
    }
}
