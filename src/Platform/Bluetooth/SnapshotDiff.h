#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace Platform::Bluetooth {

// Announces how a list of items (each with a unique id) went from before to after: removed for
// the items gone (in their old order), then added or changed for the items now present (in their
// new order), changed only when an item differs from its old value. live() is asked before every
// announcement, so a handler that stops the watcher (or has it deleted) ends the run.
template <typename T, typename IdOf, typename Live, typename Removed, typename Added, typename Changed>
void announceDifferences(const QList<T> &before, const QList<T> &after, IdOf idOf, Live live, Removed removed,
                         Added added, Changed changed) {
    QHash<QString, qsizetype> old;
    for (qsizetype i = 0; i < before.size(); ++i)
        old.insert(idOf(before[i]), i);
    QHash<QString, qsizetype> now;
    for (qsizetype i = 0; i < after.size(); ++i)
        now.insert(idOf(after[i]), i);

    for (const T &item : before) {
        if (now.contains(idOf(item)))
            continue;
        if (!live())
            return;
        removed(item);
    }
    for (const T &item : after) {
        const auto it = old.constFind(idOf(item));
        if (it != old.constEnd() && before[*it] == item)
            continue;
        if (!live())
            return;
        if (it == old.constEnd())
            added(item);
        else
            changed(before[*it], item);
    }
}

} // namespace Platform::Bluetooth
