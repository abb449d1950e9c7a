#pragma once

#include "GUI/AbsViewModel.h"
#include "GUI/IconElement.h"

#include <QVariant>

#include <functional>

namespace Corvane::GUI {

// The command behind an app-bar button or menu entry: a label (a resource key behind U+0000, or plain
// text), an icon (a platform Symbol, or the name of a picture among the menu assets), an enabled state
// and an action. The icon descriptor is a QVariant holding a Platform::Symbol, a QString, or nothing.
class MenuCommand : public AbsViewModel {
    Q_OBJECT
    Q_PROPERTY(QString MenuLabel READ MenuLabel WRITE setMenuLabel NOTIFY menuLabelChanged)
    Q_PROPERTY(Corvane::GUI::IconElement MenuIcon READ MenuIcon WRITE setMenuIcon NOTIFY menuIconChanged)
    Q_PROPERTY(QVariant MenuIconObject READ MenuIconObject WRITE setMenuIconObject NOTIFY menuIconObjectChanged)
    Q_PROPERTY(bool MenuEnabled READ MenuEnabled WRITE setMenuEnabled NOTIFY menuEnabledChanged)
public:
    using Action = std::function<void(const QVariant &)>;

    static inline const QString BASE_ICON = QStringLiteral("ms-appx:///Assets/GUI/Menu/");
    static inline const QString FEXT_ICON = QStringLiteral(".png");

    MenuCommand(const QString &commandText, const QVariant &commandIcon, Action commandAction, bool commandState,
                QObject *parent = nullptr);

    QString MenuLabel() const;
    void setMenuLabel(const QString &value);
    IconElement MenuIcon() const { return CreateIcon(icon); }
    void setMenuIcon(const IconElement &value);
    QVariant MenuIconObject() const { return icon; }
    void setMenuIconObject(const QVariant &value);
    bool MenuEnabled() const { return state; }
    void setMenuEnabled(bool value);

    Q_INVOKABLE bool CanExecute(const QVariant &parameter = QVariant()) const { return state; }
    // Runs the action whatever the enabled state: a bound button is disabled through CanExecute.
    Q_INVOKABLE void Execute(const QVariant &parameter = QVariant());
    void RaiseCanExecuteChanged() { Q_EMIT CanExecuteChanged(); }

Q_SIGNALS:
    void CanExecuteChanged();
    void menuLabelChanged();
    void menuIconChanged();
    void menuIconObjectChanged();
    void menuEnabledChanged();

protected:
    QString text;
    QVariant icon;
    bool state;
    Action action;

private:
    static IconElement CreateIcon(const QVariant &o);
    static QVariant ExtractIcon(const IconElement &ico);
    // A Symbol arrives as a new value every time, so setting one always counts as a change.
    static bool sameIcon(const QVariant &a, const QVariant &b);
};

// A command that also stands for a drag-and-drop operation, with a caption shown while a drag hovers
// over its button. Drop modes are the platform's numbers: None 0, Copy 1, Move 2, Link 4.
class MenuCommandDrop final : public MenuCommand {
    Q_OBJECT
    Q_PROPERTY(int DropMode READ DropMode WRITE setDropMode NOTIFY dropModeChanged)
    Q_PROPERTY(QString DropLabel READ DropLabel WRITE setDropLabel NOTIFY dropLabelChanged)
public:
    MenuCommandDrop(const QString &commandText, const QVariant &commandIcon, Action commandAction, int dropMode,
                    const QString &dropText, QObject *parent = nullptr);
    MenuCommandDrop(const QString &commandText, const QVariant &commandIcon, Action commandAction, bool commandState,
                    int dropMode, const QString &dropText, QObject *parent = nullptr);

    int DropMode() const { return drop_mode; }
    void setDropMode(int value);
    QString DropLabel() const;
    void setDropLabel(const QString &value);

Q_SIGNALS:
    void dropModeChanged();
    void dropLabelChanged();

private:
    int drop_mode;
    QString drop_text;
};

} // namespace Corvane::GUI
