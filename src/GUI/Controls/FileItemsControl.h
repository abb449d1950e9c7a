#pragma once

#include "GUI/Controls/IFileBaseView.h"
#include "GUI/Controls/MarkupControl.h"

#include "LIB/FileEngine/ObservableFileListing.h"

#include <QPointer>
#include <QVariant>

namespace Corvane::GUI::Controls {

class DragItemsStartingEventArgs;
class FileBaseView;

// What FileListView and FileGridView share: the items of the pane that is their data context, with
// the pane's selection (BindSelectedItems, bound to the pane's Selected) shown on them, and their
// behaviour, which lives in their FileBaseView (`fbv` in their markup). Press-and-hold, a right tap and
// the start and end of a drag of items out of the view are raised for the page.
class FileItemsControl : public MarkupControl, public IFileBaseView {
    Q_OBJECT
    Q_MOC_INCLUDE("GUI/Controls/FileBaseView.h")
    Q_MOC_INCLUDE("GUI/Controls/DragItemsStartingEventArgs.h")
    Q_PROPERTY(Corvane::LIB::FileEngine::ObservableFileListing *bindSelectedItems READ BindSelectedItems WRITE
                   setBindSelectedItems NOTIFY bindSelectedItemsChanged)
    Q_PROPERTY(Corvane::GUI::Controls::FileBaseView *fbv READ Fbv CONSTANT)
public:
    ~FileItemsControl() override;

    LIB::FileEngine::ObservableFileListing *BindSelectedItems() const override { return m_selected; }
    void setBindSelectedItems(LIB::FileEngine::ObservableFileListing *value) override;
    FileBaseView *Fbv() const { return fbv; }

Q_SIGNALS:
    void bindSelectedItemsChanged();
    // A press held on the item (an opaque file item) at row.
    void holding(int row, const QVariant &item);
    // A right tap (or right click) on the view.
    void rightTapped();
    // A drag of items is about to start; the handler sets the text the drag carries.
    void dragItemsStarting(Corvane::GUI::Controls::DragItemsStartingEventArgs *e);
    // That drag has ended, dropped or not.
    void dragItemsCompleted();

protected:
    explicit FileItemsControl(QQuickItem *parent = nullptr);

private:
    QPointer<LIB::FileEngine::ObservableFileListing> m_selected;
    FileBaseView *const fbv;
};

} // namespace Corvane::GUI::Controls
