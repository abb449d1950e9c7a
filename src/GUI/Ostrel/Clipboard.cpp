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
    if (listing == value) return;
    listing = value;
    RaisePropertyChanged(QStringLiteral("Listing"));
    Q_EMIT listingChanged();
}

void Clipboard::setManager(VM_Manager *value) {
    if (manager == value) return;
    manager = value;
    RaisePropertyChanged(QStringLiteral("Manager"));
}

void Clipboard::setAction(CAction value) {
    if (action == value) return;
    action = value;
    RaisePropertyChanged(QStringLiteral("Action"));
}

void Clipboard::setIsFilled(bool value) {
    if (filled == value) return;
    filled = value;
    RaisePropertyChanged(QStringLiteral("IsFilled"));
}

} // namespace Corvane::GUI::Ostrel
