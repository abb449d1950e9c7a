/*
 * Holds what a later paste needs and announces each value through its own setter. IsFilled is set
 * last and cleared first, so while it is true the other three values are in place.
 */
#include "GUI/Ostrel/Clipboard.h"

#include "GUI/Ostrel/VM_Manager.h"

namespace Corvane::GUI::Ostrel {

Clipboard::Clipboard(QObject *parent) : AbsViewModel(parent) {}

void Clipboard::SetClipboard(VM_Manager *m, const LIB::FileEngine::FileListingPtr &l, CAction a) {
    setAction(a);
    setManager(m);
    setListing(l);
    setIsFilled(a != CAction::NONE && m && l && !l->isEmpty());
}

void Clipboard::ClearClipboard() {
    setIsFilled(false);
    setManager(nullptr);
    setListing(nullptr);
    setAction(CAction::NONE);
}

void Clipboard::setListing(const LIB::FileEngine::FileListingPtr &value) {
    if (!SetProperty(listing, value, QStringLiteral("Listing")))
        return;
    // Count has listingChanged as its notifier, so the signal is raised here for it.
    Q_EMIT listingChanged();
}

void Clipboard::setManager(VM_Manager *value) {
    SetProperty(manager, value, QStringLiteral("Manager"));
}

void Clipboard::setAction(CAction value) {
    SetProperty(action, value, QStringLiteral("Action"));
}

void Clipboard::setIsFilled(bool value) {
    SetProperty(filled, value, QStringLiteral("IsFilled"));
}

} // namespace Corvane::GUI::Ostrel
