#pragma once

#include "collections/CDialog.h"
#include "tests/support/FormTestSupport.h"
#include "main_window/Forms.h"
#include "collections/HtmlView.h"
#include "main_window/MsgBox.h"
#include "main_window/PictureBox.h"
#include "core/SettingsStore.h"
#include "main_window/Twips.h"
#include "main_window/frmDIruro.h"
#include "tests/support/MainWindowControls.h"
#include "tests/support/TestServices.h"

#include <QAbstractTextDocumentLayout>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextTable>

#include <functional>
#include <optional>

inline bool IsStored(SettingKey key) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelmo"));
    return settings.contains(QStringLiteral("window/") + SettingName(key));
}

// Notes every message box instead of showing it.
class FakeMsgBox final : public MsgBox {
public:
    struct Shown {
        Icon icon;
        QString text;
        QString title;
    };
    ServiceSwap<std::shared_ptr<MsgBox>> lent{&PlatformServices::messageBox, Lent<MsgBox>(this)};
    void Show(QWidget*, Icon icon, const QString& text, const QString& title) override {
        shown.append(Shown{icon, text, title});
    }
    QList<Shown> shown;
};

// A colour dialog that answers at once: notes what it was shown with, lets the
// test change the custom colours as a user would, then confirms or cancels.
class FakeColorChooser final : public ColorChooser {
public:
    ServiceSwap<std::shared_ptr<ColorChooser>> lent{&PlatformServices::colorDialog,
                                            Lent<ColorChooser>(this)};
    std::optional<QColor> Choose(QWidget* owner, const QColor& initial) override {
        ++calls;
        shownOwner = owner;
        shownInitial = initial;
        shownCustom.clear();
        for (int i = 0; i < QColorDialog::customCount(); ++i) {
            shownCustom.append(QColorDialog::customColor(CustomColorSlot(i)));
        }
        if (userEdits) {
            userEdits();
        }
        return answer;
    }
    std::optional<QColor> answer;    // nothing: cancel
    std::function<void()> userEdits; // sets QColorDialog's colours, see SetCustomColor
    static void SetCustomColor(int colour, const QColor& color) {
        QColorDialog::setCustomColor(CustomColorSlot(colour), color);
    }
    int calls = 0;
    QWidget* shownOwner = nullptr;
    QColor shownInitial;
    QList<QColor> shownCustom; // in the program's order
};

// Red, green and blue as the main window's DEC boxes show them.
inline QStringList MainWindowDecimals(const frmDIruro& form) {
    return {Controls(form).dTex[0]->text(), Controls(form).dTex[1]->text(),
            Controls(form).dTex[2]->text()};
}

// The colour behind a window (its back colour).
inline QColor BackColorOf(const QWidget& window) {
    return window.palette().color(QPalette::Window);
}

// A whole number of pixels, as a window placed at `twips` reads back.
inline double OnPixels(double twips) {
    return PixelsToTwips(TwipsToPixels(twips));
}

// ---- The page inside a window's HTML view ----

inline QTextBrowser* BrowserOf(const QWidget& window) {
    return window.findChild<QTextBrowser*>();
}

inline QTextTable* PageTable(QTextBrowser* browser) {
    for (QTextFrame* frame : browser->document()->rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            return table;
        }
    }
    return nullptr;
}

inline QString CellText(const QTextTableCell& cell) {
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar(0xA0), u' ').trimmed();
}

// The table's row whose first cell reads `text`; -1 when none does.
inline int RowOf(QTextBrowser* browser, const QString& text) {
    QTextTable* table = PageTable(browser);
    for (int row = 0; table && row < table->rows(); ++row) {
        if (CellText(table->cellAt(row, 0)) == text) {
            return row;
        }
    }
    return -1;
}

// Brings the cell into view and gives its middle (or, with `text`, the middle
// of that text in it) in viewport coordinates.
inline QPoint CellPoint(QTextBrowser* browser, int row, int column, const QString& text = {}) {
    QTextTable* table = PageTable(browser);
    if (!table) {
        return {-1, -1};
    }
    const QTextTableCell cell = table->cellAt(row, column);
    browser->setTextCursor(cell.firstCursorPosition());
    browser->ensureCursorVisible();
    const QPoint scroll(browser->horizontalScrollBar()->value(),
                        browser->verticalScrollBar()->value());
    if (!text.isEmpty()) {
        const QTextCursor found = browser->document()->find(text, cell.firstCursorPosition());
        QTextCursor at(browser->document());
        at.setPosition(found.selectionStart());
        const QRect first = browser->cursorRect(at);
        at.setPosition(found.selectionEnd());
        const QRect last = browser->cursorRect(at);
        return {(first.x() + last.x()) / 2, first.center().y()};
    }
    const QRectF block = browser->document()->documentLayout()->blockBoundingRect(
        cell.firstCursorPosition().block());
    return block.center().toPoint() - scroll;
}

// The view raises a link click from the event loop; one pass runs it.
inline void ClickCell(QTextBrowser* browser, int row, int column, const QString& text = {}) {
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                      CellPoint(browser, row, column, text));
    QCoreApplication::processEvents();
}
