#pragma once

#include "GUI/MenuCommand.h"
#include "Platform/Symbol.h"

#include <QString>

#include <functional>

namespace Corvane::GUI::Ostrel {

// The commands the small pages build: a label that is the resource key behind U+0000, a platform
// symbol for the icon, enabled from the start. The markup runs them, so an error of the action is
// written out and stops there; it never reaches the engine that called it.
class PageCommand {
public:
    PageCommand() = delete;

    // A command owned by page; a null action makes a command that does nothing.
    static MenuCommand *Create(QObject *page, const QString &key, Platform::Symbol icon,
                               std::function<void(const QVariant &)> action);
};

} // namespace Corvane::GUI::Ostrel
