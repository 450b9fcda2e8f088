#include "mFlatCombo.h"

#include <QComboBox>
#include <QList>

namespace {

struct Entry {
    QComboBox* combo = nullptr;
    quint32 face = 0, shadow = 0, highlight = 0;
};
QList<Entry> entries;

qsizetype Find(const QComboBox* combo) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].combo == combo)
            return i;
    }
    return -1;
}

} // namespace

void AttachFlatCombo(QComboBox* combo, quint32 face, quint32 shadow, quint32 highlight) {
    if (!combo || Find(combo) != -1)
        return;
    entries.append({combo, face, shadow, highlight});
}

void DetachFlatCombo(QComboBox* combo) {
    const qsizetype i = Find(combo);
    if (i != -1)
        entries.removeAt(i);
}
