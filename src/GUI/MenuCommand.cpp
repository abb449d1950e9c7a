/*
 * Keeps a command's label, icon, enabled state and action, and converts the icon between its
 * stored descriptor and the IconElement the window shows. MenuIcon and MenuIconObject are two
 * views of the one icon field, so a change through either setter announces both.
 */
#include "GUI/MenuCommand.h"

#include "LIB/Extension/StringEx.h"

namespace Corvane::GUI {

using LIB::Extension::StringEx;

MenuCommand::MenuCommand(const QString &commandText, const QVariant &commandIcon, Action commandAction,
                         bool commandState, QObject *parent)
    : AbsViewModel(parent), text(commandText), icon(commandIcon), state(commandState), action(std::move(commandAction)) {}

// The stored text stays unresolved and is looked up on each read; setMenuLabel likewise stores the
// raw value.
QString MenuCommand::MenuLabel() const { return StringEx::getVirtual(text); }

void MenuCommand::setMenuLabel(const QString &value) {
    SetProperty(text, value, QStringLiteral("MenuLabel"));
}

bool MenuCommand::sameIcon(const QVariant &a, const QVariant &b) {
    if (a.metaType() == QMetaType::fromType<Platform::Symbol>() || b.metaType() == QMetaType::fromType<Platform::Symbol>())
        return false;
    // Two empty descriptors are the same icon; an empty and a filled one differ.
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    return a.typeId() == b.typeId() && a == b;
}

void MenuCommand::setMenuIcon(const IconElement &value) {
    // Reduced to descriptor form first, so that it can be compared with the stored icon.
    const QVariant extracted = ExtractIcon(value);
    if (sameIcon(extracted, icon)) return;
    icon = extracted;
    RaisePropertyChanged(QStringLiteral("MenuIcon"));
    RaisePropertyChanged(QStringLiteral("MenuIconObject"));
}

void MenuCommand::setMenuIconObject(const QVariant &value) {
    if (sameIcon(value, icon)) return;
    icon = value;
    RaisePropertyChanged(QStringLiteral("MenuIconObject"));
    RaisePropertyChanged(QStringLiteral("MenuIcon"));
}

void MenuCommand::setMenuEnabled(bool value) {
    // CanExecuteChanged follows only when SetProperty returns true.
    if (!SetProperty(state, value, QStringLiteral("MenuEnabled")))
        return;
    RaiseCanExecuteChanged();
}

void MenuCommand::Execute(const QVariant &parameter) {
    // Calling an empty std::function would throw, so a command without an action does nothing.
    if (action) action(parameter);
}

IconElement MenuCommand::CreateIcon(const QVariant &o) {
    if (o.typeId() == QMetaType::QString) return IconElement::Bitmap(BASE_ICON + o.toString() + FEXT_ICON);
    if (o.metaType() == QMetaType::fromType<Platform::Symbol>()) return IconElement::FromSymbol(o.value<Platform::Symbol>());
    return {};
}

QVariant MenuCommand::ExtractIcon(const IconElement &ico) {
    switch (ico.kind) {
    case IconElement::Kind::Bitmap: {
        QString s = ico.source;
        // Prefix and suffix are stripped independently, so a source lacking one of them keeps the
        // rest of its text.
        if (s.startsWith(BASE_ICON)) s = s.mid(BASE_ICON.size());
        if (s.endsWith(FEXT_ICON)) s.chop(FEXT_ICON.size());
        return s;
    }
    case IconElement::Kind::Symbol:
        return QVariant::fromValue(ico.symbol);
    default:
        return {};
    }
}

// Delegates to the longer constructor with the enabled state fixed to true.
MenuCommandDrop::MenuCommandDrop(const QString &commandText, const QVariant &commandIcon, Action commandAction,
                                 int dropMode, const QString &dropText, QObject *parent)
    : MenuCommandDrop(commandText, commandIcon, std::move(commandAction), true, dropMode, dropText, parent) {}

MenuCommandDrop::MenuCommandDrop(const QString &commandText, const QVariant &commandIcon, Action commandAction,
                                 bool commandState, int dropMode, const QString &dropText, QObject *parent)
    : MenuCommand(commandText, commandIcon, std::move(commandAction), commandState, parent), drop_mode(dropMode),
      drop_text(dropText) {}

void MenuCommandDrop::setDropMode(int value) {
    SetProperty(drop_mode, value, QStringLiteral("DropMode"));
}

QString MenuCommandDrop::DropLabel() const { return StringEx::getVirtual(drop_text); }

void MenuCommandDrop::setDropLabel(const QString &value) {
    SetProperty(drop_text, value, QStringLiteral("DropLabel"));
}

} // namespace Corvane::GUI
