/*
 * The named colours window is an HtmlView filling the whole window. It shows the named colours
 * page from the application directory. When a navigation completes on an address that
 * NamedColorsPageColor recognises, that colour becomes CurrentColor and the main window is
 * refreshed. The window's position and size are loaded at load time and stored at unload time.
 */
#include "collections/frmColorName.h"

#include "collections/CollectionWindows.h"
#include "collections/HtmlView.h"
#include "core/Language.h"
#include "core/PageAddress.h"

#include <QCoreApplication>
#include <QResizeEvent>

frmColorName::frmColorName()
    : Form(QString::fromLatin1(kFormName),
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      WebBrowser1(new HtmlView(this)) {
    // When UseEnglish is false, Form_Load replaces this title.
    setWindowTitle(Text(UiText::NamedColorsCaption, true));
    WebBrowser1->setFont(PageFont());
    // Every navigation goes ahead; only completed ones are read.
    connect(WebBrowser1, &HtmlView::NavigateComplete2, this,
            &frmColorName::WebBrowser1_NavigateComplete2);
}

void frmColorName::Form_Load() {
    if (!UseEnglish) {
        setWindowTitle(Text(UiText::NamedColorsCaption));
    }
    LoadWindowGeometry(*this, kNamedWindowKeys);
    setWindowIcon(MainWindowIcon());
    WebBrowser1->Navigate(NamedColorsPageAddress(QCoreApplication::applicationDirPath()));
}

void frmColorName::WebBrowser1_NavigateComplete2(const QString& URL) {
    // Navigations whose address yields no colour leave the current colour as it is.
    if (const std::optional<RgbColor> color = NamedColorsPageColor(URL)) {
        CurrentColor = *color;
        RefreshMainWindow();
    }
}

void frmColorName::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    // The view is given the window's full size after each resize.
    WebBrowser1->setGeometry(0, 0, width(), height());
}

void frmColorName::Form_Unload() {
    // A minimised window keeps the geometry that was stored before.
    StoreWindowGeometryUnlessMinimised(*this, kNamedWindowKeys);
}
