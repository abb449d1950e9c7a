#pragma once

#include "LIB/FileEngine/FileItem.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QVariant>

class QQuickItem;

#include <memory>

namespace Corvane::GUI::Ostrel {
class DragDrop;
class VM_Manager;
}

namespace Corvane::GUI::Controls {

class DragEventArgs;
class FileItemsControl;

// The behaviour a list and a grid view of a pane's items share; its view's markup reaches it as
// `fbv` and forwards its events here.
//
// Selection: the pane's Selected is the one record of what is selected. The rows show it (the
// `selected` role of the pane's ListingModel); a tap in multiple selection adds the item to
// BindSelectedItems or takes it out, in one change, and never adds an item twice; in standard
// selection a tap is a click on the item (the pane enters a folder or opens a file).
//
// Drops: the view is the drop target of the pane's current folder, and every folder item one of
// its own. A drag inside the program counts only when the key it carries is the current payload's
// (DragDrop); anything else is a drag from outside, which counts only for the local files and folders
// it offers. A drop opens a small menu (a header naming the folder, copy, move) whose entries run the
// pane's paste with [listing, COPY or MOVE, target folder or null, source pane]; dismissing it does
// nothing. The program's items are offered no drop the transfer would refuse (into themselves, into
// the folder they are in, whichever pane shows it, or where nothing of them can be placed).
class FileBaseView : public QObject {
    Q_OBJECT
    Q_PROPERTY(int DragTargetRow READ DragTargetRow NOTIFY dragTargetChanged)
    Q_PROPERTY(QString DragCaption READ DragCaption NOTIFY dragTargetChanged)
    Q_PROPERTY(QPointF DragPoint READ DragPoint NOTIFY dragPointChanged)
    Q_PROPERTY(QColor DragTargetColor READ DragTargetColor CONSTANT)
    Q_PROPERTY(QString MenuHeader READ MenuHeader NOTIFY menuChanged)
    Q_PROPERTY(QString MenuCopyText READ MenuCopyText CONSTANT)
    Q_PROPERTY(QString MenuMoveText READ MenuMoveText CONSTANT)
    Q_PROPERTY(double MenuMaxWidth READ MenuMaxWidth CONSTANT)
    Q_PROPERTY(double MenuMaxHeight READ MenuMaxHeight CONSTANT)
public:
    static constexpr double MENU_MAX_WIDTH = 300.0;
    static constexpr double MENU_MAX_HEIGHT = 160.0;
    // The background of a folder item while an accepted drag hovers over it.
    static inline const QColor OK_DRAGENTER_COLOR = QColor(0x00, 0xDD, 0x00, 0x5F);

    explicit FileBaseView(FileItemsControl *lvb);
    ~FileBaseView() override;

    // The pane the view shows (its data context); null when it is none.
    Ostrel::VM_Manager *Pane() const;
    // The item at row of the pane's listing; null outside it.
    LIB::FileEngine::FileItemPtr ItemAt(int row) const;

    // The row lit as the target of the drag that hovers over it; -1 when none.
    int DragTargetRow() const { return m_targetRow; }
    // The accepted drag's caption while it hovers over the view; empty otherwise.
    QString DragCaption() const { return m_caption; }
    // Where the drag over the view was last, in the view's coordinates: the caption shows beside it.
    QPointF DragPoint() const { return m_dragAt; }
    QColor DragTargetColor() const { return OK_DRAGENTER_COLOR; }
    QString MenuHeader() const { return m_header; }
    QString MenuCopyText() const;
    QString MenuMoveText() const;
    double MenuMaxWidth() const { return MENU_MAX_WIDTH; }
    double MenuMaxHeight() const { return MENU_MAX_HEIGHT; }
    // The parameters of the open drop menu's copy and move entries; null while no menu is open.
    const QVariant &CopyParameter() const { return m_copy; }
    const QVariant &MoveParameter() const { return m_move; }

    // What the markup forwards. A row of -1 stands for the view behind the items (the current folder);
    // source is the drop area the drag is over.
    Q_INVOKABLE void Item_Tapped(int row);
    Q_INVOKABLE void Item_Holding(int row);
    Q_INVOKABLE void View_RightTapped();
    // The mouse wheel (or a touchpad) over the view, which a mouse does not flick: scrolls its
    // Flickable, within its content.
    Q_INVOKABLE void View_Wheel(QQuickItem *view, const QPointF &angleDelta, const QPointF &pixelDelta);
    // The text the drag of the item at row carries; empty when the drag is not to start (none starts
    // while a question or a menu is open).
    Q_INVOKABLE QString DragItemsStarting(int row);
    // The drag has ended; source is the dragged item, whose press the drag ends too.
    Q_INVOKABLE void DragItemsCompleted(QQuickItem *source = nullptr);
    Q_INVOKABLE void FileBaseView_DragEnter(int row, QObject *drag, QQuickItem *source);
    Q_INVOKABLE void FileBaseView_DragOver(int row, QObject *drag, QQuickItem *source);
    Q_INVOKABLE void FileBaseView_DragLeave(int row);
    Q_INVOKABLE void FileBaseView_Drop(int row, QObject *drop, QQuickItem *source);
    // A menu entry was chosen: 1 copy, 2 move (the action's number).
    Q_INVOKABLE void MenuItem_Click(int action);
    Q_INVOKABLE void MenuFlyout_Closed();

    // The drop rules on a drag's arguments: whether the target at row takes it, with which operation
    // and caption (set on e); and the drop itself, which opens the menu at the point at of the view.
    // Nothing is taken while a question or a menu is open over the view.
    void DragEnter(int row, DragEventArgs &e);
    bool Drop(int row, DragEventArgs &e, const QPointF &at);

    // The local files and folders among dropped addresses, as storage items: regular files and real
    // folders only (a link counts for the regular file it leads to); devices, pipes, sockets, links to
    // folders, missing entries and addresses that are not local files are left out.
    static QVariantList StorageItems(const QList<QUrl> &urls);

Q_SIGNALS:
    void dragTargetChanged();
    void dragPointChanged();
    void menuChanged();
    // The drop menu is to open at that point of the view.
    void menuRequested(QPointF at);

private:
    // Ends a press of item (a control) that no release will come for.
    static void releasePress(QQuickItem *item);
    // The payload of the drag, when it is the program's current one.
    std::shared_ptr<const Ostrel::DragDrop> payloadOf(const DragEventArgs &e) const;
    void setDragTarget(int row, const QString &caption);

    FileItemsControl *const lvb;
    int m_targetRow = -1;
    QString m_caption;
    QPointF m_dragAt;
    QString m_header;
    QVariant m_copy;
    QVariant m_move;
    // The key of the drag that started in this view, while it runs.
    QString m_dragKey;
};

} // namespace Corvane::GUI::Controls
