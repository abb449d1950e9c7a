#pragma once

#include "GUI/Shell.h"

#include <QPoint>
#include <QPointF>
#include <QString>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace Testing {

// The program's window for tests of pages and dialogs, shown offscreen, with the look-ups those tests
// make: the dialog open now, its buttons and named elements, clicks at an item's centre.
class QuickShell {
public:
    explicit QuickShell(bool mobile = true);

    Corvane::GUI::Shell &shell() { return m_shell; }
    QQuickWindow *window() const { return m_shell.Window(); }
    // False when the window did not come up.
    bool isShown() const { return m_shown; }

    // The Dialog open now; null when none.
    QObject *dialog() const;
    QString dialogTitle() const;
    // How many dialogs the window shows at this moment.
    int shownDialogs() const;
    // The footer button at index of the open dialog; null when none.
    QQuickItem *command(int index) const;
    // The first visual descendant of root (an item, or a Dialog) named name.
    static QQuickItem *named(QObject *root, const QString &name);

    // The name a screen reader is given for the item; empty when it has none.
    static QString accessibleName(QQuickItem *item);

    // Answers back requests as the program does, for as long as the window lives: one page back
    // when the frame can go back.
    void goBackOnBackRequest();

    // Types text, key by key, into whatever has the focus (Latin-1 text).
    void type(const QString &text) const;
    // Waits until the window has drawn a frame after everything it had to lay out.
    void settle() const;
    // The item's centre in the window, where clicks, holds and drops aim.
    static QPoint centre(QQuickItem *item);
    // A left click at the item's centre; false when there is no item.
    bool click(QQuickItem *item) const;
    // Saves what the window shows to path (PNG).
    bool grab(const QString &path) const;

private:
    Corvane::GUI::Shell m_shell;
    bool m_shown = false;
};

} // namespace Testing
