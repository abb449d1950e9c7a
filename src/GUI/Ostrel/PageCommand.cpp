/*
 * Builds a page's menu command, enabled from the start and owned by the page, whose action logs
 * exceptions under the command's key.
 */
#include "GUI/Ostrel/PageCommand.h"

#include "LIB/Extension/StringEx.h"

#include <exception>

namespace Corvane::GUI::Ostrel {

MenuCommand *PageCommand::Create(QObject *page, const QString &key, Platform::Symbol icon,
                                 std::function<void(const QVariant &)> action) {
    MenuCommand::Action guarded;
    // An empty action stays unwrapped, so Execute skips it.
    if (action)
        guarded = [key, action = std::move(action)](const QVariant &parameter) {
            // An exception must not escape into Qt's event handling.
            try {
                action(parameter);
            } catch (const std::exception &e) {
                qWarning("%s failed: %s", qPrintable(key), e.what());
            } catch (...) {
                qWarning("%s failed", qPrintable(key));
            }
        };
    return new MenuCommand(LIB::Extension::StringEx::virtualKey(key), QVariant::fromValue(icon), std::move(guarded),
                           true, page);
}

} // namespace Corvane::GUI::Ostrel
