/*
 * Drives the program's window from tests: it shows the window, finds dialogs and items in it, and
 * sends mouse and key input. Look-ups by name go through one search that accepts either an item or
 * a dialog, and clicks aim at the centre computed from the item found. Most look-ups tolerate a
 * missing window, dialog or item and give back null, false or an empty value.
 */
#include "support/QuickShell.h"

#include "GUI/Components/QuickDialogPresenter.h"
#include "GUI/Frame.h"
#include "GUI/Xtra/Utility.h"
#include "Platform/SystemNavigation.h"

#include <QAccessible>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace Testing {

using Corvane::GUI::Xtra::Utility;

QuickShell::QuickShell(bool mobile) : m_shell(mobile) {
    if (!window())
        return;
    window()->show();
    m_shown = QTest::qWaitForWindowExposed(window());
}

void QuickShell::goBackOnBackRequest() {
    // The shell is the context object, so the connection ends with it. A request already handled
    // is left alone, which keeps one back press from being answered twice.
    QObject::connect(&Platform::SystemNavigation::GetForCurrentView(), &Platform::SystemNavigation::BackRequested,
                     &m_shell, [this](Platform::BackRequestedEventArgs &e) {
                         Corvane::GUI::Frame *frame = m_shell.RootFrame();
                         if (!e.Handled && frame && frame->CanGoBack()) {
                             e.Handled = true;
                             frame->GoBack();
                         }
                     });
}

QObject *QuickShell::dialog() const { return m_shell.Presenter() ? m_shell.Presenter()->OpenView() : nullptr; }

QString QuickShell::dialogTitle() const { return dialog() ? dialog()->property("title").toString() : QString(); }

int QuickShell::shownDialogs() const {
    QQuickItem *overlay = window() ? Utility::FindChild(window()->contentItem(), "QQuickOverlay") : nullptr;
    int shown = 0;
    if (overlay) {
        const QList<QQuickItem *> items = overlay->childItems();
        // Visible popup items add one each; hidden popups and other children of the overlay add
        // nothing.
        for (QQuickItem *item : items)
            shown += item->isVisible() && item->inherits("QQuickPopupItem");
    }
    return shown;
}

QQuickItem *QuickShell::named(QObject *root, const QString &name) {
    if (!root)
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(root);
    // A Dialog is no item: its content and footer are.
    if (!item) {
        // The parts are searched in this order and the first match wins. A part that is missing or
        // holds no item becomes null, which the recursive call answers with null.
        for (const char *part : {"contentItem", "footer", "header"})
            if (QQuickItem *found = named(root->property(part).value<QQuickItem *>(), name))
                return found;
        return nullptr;
    }
    // The root itself is tested before its descendants, so a root with the wanted name is returned
    // directly.
    if (item->objectName() == name)
        return item;
    return Utility::FindChild(item, [&](QQuickItem *child) { return child->objectName() == name; });
}

QQuickItem *QuickShell::command(int index) const {
    // Index 2 looks for "DialogCommand2". With no open dialog, named gets null and returns null.
    return named(dialog(), QStringLiteral("DialogCommand%1").arg(index));
}

void QuickShell::settle() const {
    if (!window())
        return;
    // The spy must exist before the update is requested, or a frame drawn early could be missed.
    // After one second without a frame the method returns anyway.
    QSignalSpy drawn(window(), &QQuickWindow::frameSwapped);
    window()->requestUpdate();
    drawn.wait(1000);
}

QPoint QuickShell::centre(QQuickItem *item) {
    // An unscaled 100 by 40 item whose corner is at (20, 10) in the scene gives (70, 30).
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

bool QuickShell::click(QQuickItem *item) const {
    if (!item || !window())
        return false;
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre(item));
    return true;
}

void QuickShell::type(const QString &text) const {
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
}

QString QuickShell::accessibleName(QQuickItem *item) {
    // An item without an accessible interface gives an empty name, just like a null item.
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

bool QuickShell::grab(const QString &path) const { return window() && window()->grabWindow().save(path); }

} // namespace Testing
