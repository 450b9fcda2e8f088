#include "collections/sColor.h"

#include "collections/CollectionWindows.h"
#include "collections/HtmlView.h"
#include "core/Language.h"
#include "collections/MsgBox.h"
#include "core/PageAddress.h"
#include "collections/SavedColorsCommands.h"
#include "core/SavedColorsPage.h"

#include <QFileInfo>
#include <QResizeEvent>

#include <variant>

sColor::sColor()
    : Form(QString::fromLatin1(kFormName),
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      WebBrowser1(new HtmlView(this)) {
    setWindowTitle(Text(UiText::SavedColorsCaption, true));
    WebBrowser1->setFont(PageFont());
    connect(WebBrowser1, &HtmlView::BeforeNavigate2, this, &sColor::WebBrowser1_BeforeNavigate2);
}

void sColor::Form_Load() {
    if (!UseEnglish) {
        setWindowTitle(Text(UiText::SavedColorsCaption));
    }
    setWindowIcon(MainWindowIcon());
    LoadWindowGeometry(*this, kSavedWindowKeys);
    BuildSavedColorsPage();
}

void sColor::BuildSavedColorsPage() {
    const SavedColorsPageResult page = BuildSavedColorsPageFile();
    switch (page.status) {
    case SavedColorsPageResult::NoList:
        return;
    case SavedColorsPageResult::Failed:
        ShowCriticalError(page.error);
        return;
    case SavedColorsPageResult::Written:
        m_pagePath = page.pagePath;
        WebBrowser1->Navigate(m_pagePath);
        return;
    }
}

QString sColor::AddressWithinPageDirectory(const QString& URL) const {
    // Only the links' own part of the address counts: the directory the page
    // was written to may hold "#" or "del" (a user name, say).
    if (m_pagePath.isEmpty()) {
        return URL;
    }
    const QString directory = QFileInfo(m_pagePath).path() + u'/';
    return URL.startsWith(directory) ? URL.mid(directory.size()) : URL;
}

void sColor::WebBrowser1_BeforeNavigate2(const QString& URL, bool& Cancel) {
    // A click queued before a deletion closed this window belongs to a page
    // that is gone.
    if (IsUnloading()) {
        Cancel = true;
        return;
    }
    const SavedPageNavigation what = ClassifySavedPageAddress(AddressWithinPageDirectory(URL));
    if (const auto* swatch = std::get_if<SavedPageSwatch>(&what)) {
        CurrentColor = swatch->color;
        RefreshMainWindow();
        Cancel = true;
    } else if (const auto* deletion = std::get_if<SavedPageDelete>(&what)) {
        // This window is unloaded (and a new one loaded) within the call; the
        // view of this one must not move on to the link's address meanwhile.
        Cancel = true;
        DeleteSavedColor(deletion->target);
    }
}

void sColor::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    WebBrowser1->setGeometry(0, 0, width(), height());
}

void sColor::Form_Unload() {
    RemoveSavedColorsPage();
    StoreWindowGeometryUnlessMinimised(*this, kSavedWindowKeys);
}
