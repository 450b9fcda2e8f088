#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

// Flags of a system-menu entry, and how an entry is addressed.
inline constexpr quint32 kMenuGrayed = 0x1;
inline constexpr quint32 kMenuChecked = 0x8;
inline constexpr quint32 kMenuSeparator = 0x800;
inline constexpr quint32 kMenuByPosition = 0x400; // else by identifier
inline constexpr quint32 kMenuDefault = 0x1000;

// The message a system-menu command arrives with, and the standard commands.
inline constexpr unsigned kSysCommandMessage = 0x112;
inline constexpr quint32 kSysSize = 0xF000;
inline constexpr quint32 kSysMove = 0xF010;
inline constexpr quint32 kSysMinimize = 0xF020;
inline constexpr quint32 kSysMaximize = 0xF030;
inline constexpr quint32 kSysClose = 0xF060;
inline constexpr quint32 kSysRestore = 0xF120;

// The window menu of a window. The window manager does not let a program add
// to its own window menu, so the program keeps this model and shows it itself.
class SystemMenu {
public:
    struct Entry {
        quint32 id = 0;
        QString text;
        quint32 flags = 0;
        bool IsSeparator() const { return flags & kMenuSeparator; }
        bool IsChecked() const { return flags & kMenuChecked; }
        bool IsGrayed() const { return flags & kMenuGrayed; }
        bool operator==(const Entry&) const = default;
    };

    // Restore, Move, Size, Minimize, Maximize, a separator and Close, as a
    // window with a fixed border in its normal state has them: Restore, Size
    // and Maximize greyed. In English or in Russian.
    static SystemMenu StandardForFixedWindow(bool english);

    const QList<Entry>& Entries() const { return m_entries; }
    int Count() const { return int(m_entries.size()); }

    // Adds an entry at the end.
    void AppendMenu(quint32 flags, quint32 id, const QString& text);
    // Replaces the entry at a position (kMenuByPosition in flags) or with an
    // identifier; false when there is none.
    bool ModifyMenu(quint32 item, quint32 flags, quint32 id, const QString& text);
    // Sets or clears the check mark of the entry with the identifier; returns
    // the previous check flag, or -1 when no entry has the identifier.
    int CheckMenuItem(quint32 id, quint32 check);

private:
    int IndexOf(quint32 item, quint32 flags) const;
    QList<Entry> m_entries;
};

// Shows the menu as a pop-up at a global position; a chosen command is handed
// to onCommand with its identifier. The pop-up deletes itself when it closes.
QMenu* PopUpSystemMenu(const SystemMenu& menu, QWidget* owner, const QPoint& globalPos,
                       std::function<void(quint32)> onCommand);
