#include "collections/SavedColorsCommands.h"

#include "collections/CollectionWindows.h"
#include "main_window/Forms.h"
#include "core/Language.h"
#include "main_window/MsgBox.h"
#include "core/SavedColors.h"
#include "collections/HtmlView.h"
#include "collections/sColor.h"

namespace {

// The reloaded window shows the list where the old one did: same scroll, so
// the row after a deleted one takes its place.
void ReloadSavedColorsWindow(Form* open) {
    const QPoint scroll = static_cast<sColor*>(open)->WebBrowser1->ScrollPosition();
    Forms::Unload(open);
    ShowSavedColors();
    if (Form* again = Forms::Find(QString::fromLatin1(sColor::kFormName))) {
        static_cast<sColor*>(again)->WebBrowser1->SetScrollPosition(scroll);
    }
}

} // namespace

void SaveCurrentColor() {
    const SaveResult result = SaveColorLine(SavedColorLine(CurrentColor));
    switch (result.status) {
    case SaveResult::AlreadyListed:
        ShowInformation(Text(UiText::ColorAlreadySaved));
        return;
    case SaveResult::Failed:
        ShowCriticalError(result.error);
        return;
    case SaveResult::Saved:
        break;
    }
    if (Form* open = Forms::Find(QString::fromLatin1(sColor::kFormName))) {
        ReloadSavedColorsWindow(open);
    }
}

void DeleteSavedColor(const QString& target) {
    const DeleteResult result = DeleteColorLine(target);
    if (result.status == DeleteResult::Failed) {
        ShowCriticalError(result.error);
        return;
    }
    // The window goes either way; its unload stores the geometry the new one
    // is placed by.
    Form* open = Forms::Find(QString::fromLatin1(sColor::kFormName));
    if (result.status == DeleteResult::Reopen && open) {
        ReloadSavedColorsWindow(open);
        return;
    }
    Forms::Unload(open);
    if (result.status == DeleteResult::Reopen) {
        ShowSavedColors();
    }
}
