/*
 * Keeps a window menu as a list of entries, each found either by position or by identifier, and
 * turns the list into a pop-up QMenu whose actions report their identifiers.
 * StandardForFixedWindow builds the starting list, and the editing calls then change entries in
 * place. The pop-up is built from a snapshot of the entries, so later edits do not reach a menu
 * already shown.
 */
#include "main_window/SystemMenu.h"

#include "core/Language.h"

#include <QAction>
#include <QMenu>

namespace {

// How an entry is addressed is not part of the entry.
constexpr quint32 kAddressing = kMenuByPosition;

} // namespace

SystemMenu SystemMenu::StandardForFixedWindow(bool english) {
    SystemMenu menu;
    menu.m_entries = {
        {kSysRestore, Text(UiText::SystemMenuRestore, english), kMenuGrayed},
        {kSysMove, Text(UiText::SystemMenuMove, english), 0},
        {kSysSize, Text(UiText::SystemMenuSize, english), kMenuGrayed},
        {kSysMinimize, Text(UiText::SystemMenuMinimize, english), 0},
        {kSysMaximize, Text(UiText::SystemMenuMaximize, english), kMenuGrayed},
        {0, QString(), kMenuSeparator},
        {kSysClose, Text(UiText::SystemMenuClose, english), kMenuDefault},
    };
    return menu;
}

void SystemMenu::AppendMenu(quint32 flags, quint32 id, const QString& text) {
    // The by-position bit says only how to find an entry, so it is stripped before storing; all
    // other flags are kept as given.
    m_entries.append(Entry{id, text, flags & ~kAddressing});
}

bool SystemMenu::ModifyMenu(quint32 item, quint32 flags, quint32 id, const QString& text) {
    const int index = IndexOf(item, flags);
    if (index < 0) {
        return false;
    }
    m_entries[index] = Entry{id, text, flags & ~kAddressing};
    return true;
}

int SystemMenu::CheckMenuItem(quint32 id, quint32 check) {
    // The check argument also carries the addressing bit, so an entry can be found by position as
    // well as by identifier.
    const int index = IndexOf(id, check);
    if (index < 0) {
        return -1;
    }
    Entry& entry = m_entries[index];
    const int previous = int(entry.flags & kMenuChecked);
    // Only the check bit of the argument counts: previous flags 0x1009 with check 0 become 0x1001,
    // and 8 is returned.
    entry.flags = (entry.flags & ~kMenuChecked) | (check & kMenuChecked);
    return previous;
}

int SystemMenu::IndexOf(quint32 item, quint32 flags) const {
    if (flags & kMenuByPosition) {
        return item < quint32(m_entries.size()) ? int(item) : -1;
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        // Separators are never matched, so an identifier of 0 finds the first ordinary entry with
        // that identifier.
        if (!m_entries[i].IsSeparator() && m_entries[i].id == item) {
            return i;
        }
    }
    return -1;
}

QMenu* PopUpSystemMenu(const SystemMenu& menu, QWidget* owner, const QPoint& globalPos,
                       std::function<void(quint32)> onCommand) {
    auto* popup = new QMenu(owner);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    for (const SystemMenu::Entry& entry : menu.Entries()) {
        if (entry.IsSeparator()) {
            popup->addSeparator();
            continue;
        }
        // A tab in the text puts the rest in the shortcut column.
        QAction* action = popup->addAction(entry.text);
        action->setEnabled(!entry.IsGrayed());
        // Only checked entries become checkable, so an unchecked entry shows no check box at all.
        action->setCheckable(entry.IsChecked());
        action->setChecked(entry.IsChecked());
        action->setData(entry.id);
        // The lambda holds copies of the callback and the identifier and is tied to the pop-up, so
        // it is gone once the pop-up deletes itself.
        QObject::connect(action, &QAction::triggered, popup,
                         [onCommand, id = entry.id] { onCommand(id); });
    }
    // popup() returns at once; the menu stays open on its own until it is closed.
    popup->popup(globalPos);
    return popup;
}
