#pragma once

#include "GUI/AbsViewModel.h"
#include "LIB/FileEngine/FileListing.h"

#include <QPointer>

namespace Corvane::GUI::Ostrel {

class VM_Manager;

// The items one pane of an ambient put aside for a paste in either of its two panes: a copy of the
// listing made when the copy or move command ran, the pane it came from and what a paste does with
// them. Observable, so the window can show whether anything waits to be pasted. UI thread only.
class Clipboard final : public AbsViewModel {
    Q_OBJECT
    Q_MOC_INCLUDE("GUI/Ostrel/VM_Manager.h")
    Q_PROPERTY(Corvane::GUI::Ostrel::VM_Manager *Manager READ Manager NOTIFY managerChanged)
    Q_PROPERTY(Corvane::GUI::Ostrel::Clipboard::CAction Action READ Action NOTIFY actionChanged)
    Q_PROPERTY(bool IsFilled READ IsFilled NOTIFY isFilledChanged)
    Q_PROPERTY(int Count READ Count NOTIFY listingChanged)
public:
    enum class CAction : qint32 { NONE = 0, COPY = 1, MOVE = 2 };
    Q_ENUM(CAction)

    explicit Clipboard(QObject *parent = nullptr);

    const LIB::FileEngine::FileListingPtr &Listing() const { return listing; }
    // The source pane; null once it is gone.
    VM_Manager *Manager() const { return manager; }
    CAction Action() const { return action; }
    bool IsFilled() const { return filled; }
    // The number of items waiting (0 without a listing): what the window shows.
    int Count() const { return listing ? int(listing->size()) : 0; }

    // Stores the three values in the order action, pane, listing; filled only with an action, a pane
    // and at least one item. Each value is announced only when it changes.
    void SetClipboard(VM_Manager *manager, const LIB::FileEngine::FileListingPtr &listing, CAction action);
    // Empties it in the order filled, pane, listing, action; each announced only when it changes.
    void ClearClipboard();

Q_SIGNALS:
    void listingChanged();
    void managerChanged();
    void actionChanged();
    void isFilledChanged();

private:
    void setListing(const LIB::FileEngine::FileListingPtr &value);
    void setManager(VM_Manager *value);
    void setAction(CAction value);
    void setIsFilled(bool value);

    LIB::FileEngine::FileListingPtr listing;
    QPointer<VM_Manager> manager;
    CAction action = CAction::NONE;
    bool filled = false;
};

} // namespace Corvane::GUI::Ostrel

Q_DECLARE_METATYPE(Corvane::GUI::Ostrel::Clipboard::CAction)
