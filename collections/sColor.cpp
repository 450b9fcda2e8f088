#include "collections/sColor.h"

#include "collections/CollectionWindows.h"
#include "collections/HtmlView.h"
#include "core/Language.h"
#include "main_window/MsgBox.h"
#include "collections/PaletteCommands.h"
#include "collections/PaletteFileDialog.h"
#include "core/PageAddress.h"
#include "collections/SavedColorsCommands.h"
#include "core/SavedColorsPage.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

#include <variant>

sColor::sColor()
    : Form(QString::fromLatin1(kFormName),
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      WebBrowser1(new HtmlView(this)),
      m_paletteFileDialog(MakeStandardPaletteFileDialog()) {
    setWindowTitle(Text(UiText::SavedColorsCaption, true));
    WebBrowser1->setFont(PageFont());
    connect(WebBrowser1, &HtmlView::BeforeNavigate2, this, &sColor::WebBrowser1_BeforeNavigate2);
    CreatePaletteButtons();
}

sColor::~sColor() = default;

void sColor::CreatePaletteButtons() {
    m_paletteButtons = new QWidget(this);
    auto* row = new QHBoxLayout(m_paletteButtons);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    auto* cmdExport = new QPushButton(Text(UiText::SavedColorsExport), m_paletteButtons);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    auto* cmdImport = new QPushButton(Text(UiText::SavedColorsImport), m_paletteButtons);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    row->addWidget(cmdExport);
    row->addWidget(cmdImport);
    row->addStretch();
    connect(cmdExport, &QPushButton::clicked, this, &sColor::cmdExport_Click);
    connect(cmdImport, &QPushButton::clicked, this, &sColor::cmdImport_Click);
}

void sColor::SetPaletteFileDialog(std::unique_ptr<PaletteFileDialog> dialog) {
    m_paletteFileDialog = std::move(dialog);
}

void sColor::cmdExport_Click() {
    ExportSavedColorsPalette(*m_paletteFileDialog, this);
}

void sColor::cmdImport_Click() {
    ImportSavedColorsPalette(*m_paletteFileDialog, this);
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
    SavedColorsPageResult page = StartSavedColorsPageFile();
    // A page that is not prepared is read back from its file.
    if (!page.prepared)
        FinishSavedColorsPageFile(page);
    switch (page.status) {
    case SavedColorsPageResult::NoList:
        return;
    case SavedColorsPageResult::Failed:
        ShowCriticalError(page.error);
        return;
    case SavedColorsPageResult::Written:
        m_pagePath = page.pagePath;
        if (page.prepared)
            WebBrowser1->NavigatePrepared(m_pagePath, std::move(*page.prepared));
        else
            WebBrowser1->Navigate(m_pagePath);
        // The list is shown either way; the file that failed is reported.
        FinishSavedColorsPageFile(page);
        if (page.status == SavedColorsPageResult::Failed)
            ShowCriticalError(page.error);
        return;
    }
}

void sColor::ReloadSavedColorsPage() {
    const QPoint scroll = WebBrowser1->ScrollPosition();
    BuildSavedColorsPage();
    WebBrowser1->SetScrollPosition(scroll);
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
    const int buttonsHeight = m_paletteButtons->sizeHint().height();
    WebBrowser1->setGeometry(0, 0, width(), height() - buttonsHeight);
    m_paletteButtons->setGeometry(0, height() - buttonsHeight, width(), buttonsHeight);
}

void sColor::Form_Unload() {
    RemoveSavedColorsPage();
    StoreWindowGeometryUnlessMinimised(*this, kSavedWindowKeys);
}
