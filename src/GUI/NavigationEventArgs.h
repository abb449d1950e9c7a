#pragma once

#include <QString>
#include <QVariant>

namespace Corvane::GUI {

// How a page was reached or left (the platform's numbers).
enum class NavigationMode { New = 0, Back = 1, Forward = 2, Refresh = 3 };

// One navigation as the pages and the frame's listeners see it.
struct NavigationEventArgs {
    NavigationMode Mode = NavigationMode::New;
    // What the caller of Navigate passed; empty for a back navigation.
    QVariant Parameter;
    // The full type name of the page navigated to ("Corvane.GUI.Ostrel.UI_MainPage").
    QString SourcePageType;
};

// A navigation that could not be done: the type is unknown, or its page or markup failed to load.
struct NavigationFailedEventArgs {
    QString SourcePageType;
};

} // namespace Corvane::GUI
