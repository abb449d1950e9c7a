#include "GUI/Controls/FileBaseView.h"

#include "GUI/Controls/DragEventArgs.h"
#include "GUI/Controls/DragItemsStartingEventArgs.h"
#include "GUI/Controls/FileItemsControl.h"
#include "GUI/Ostrel/Clipboard.h"
#include "GUI/Ostrel/DragDrop.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/WorkerBaseFileTransfer.h"
#include "GUI/Xtra/Utility.h"
#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/ObservableFileListing.h"
#include "LIB/Xtra/CompositeFormat.h"
#include "Platform/Errors.h"
#include "Platform/Resources.h"
#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFolder.h"

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QStyleHints>
#include <QUrl>

#include <algorithm>

#include <sys/stat.h>

namespace Corvane::GUI::Controls {

using LIB::Extension::StringEx;
using LIB::FileEngine::FileItemPtr;
using LIB::FileEngine::FileListing;
using Ostrel::Clipboard;
using Ostrel::VM_Manager;

namespace {

// The NUL is a real first character of the lookup string: QString stores its length, so the key
// after it is not cut off.
QString virtualText(const char16_t *key) { return StringEx::getVirtual(QChar(u'\0') + QString::fromUtf16(key)); }

// Whether the item is a folder that takes new files.
bool takesFiles(const FileItemPtr &item) { return item && item->IsPath() && item->CanCreateFile(); }

} // namespace

// The view is also the QObject parent, so this object is deleted with it at the latest.
FileBaseView::FileBaseView(FileItemsControl *view) : QObject(view), lvb(view) {}

// Must not use lvb: when the parent deletes its children, the view's own part is already
// destroyed. The key comparison spares a payload that a later drag has put in place.
FileBaseView::~FileBaseView() {
    // A drag that started here and never reported its end must not leave its payload behind.
    if (!m_dragKey.isEmpty() && Ostrel::DragDrop::guid() == m_dragKey)
        Ostrel::DragDrop::clear();
}

// Looked up on each call rather than stored, so a changed data context takes effect at once.
VM_Manager *FileBaseView::Pane() const { return qobject_cast<VM_Manager *>(lvb->DataContext()); }

FileItemPtr FileBaseView::ItemAt(int row) const {
    VM_Manager *pane = Pane();
    return pane && row >= 0 && row < pane->Listing()->Count() ? pane->Listing()->at(row) : nullptr;
}

QString FileBaseView::MenuCopyText() const { return Platform::Resources::getString(QStringLiteral("Drop_Copy/Text")); }

QString FileBaseView::MenuMoveText() const { return Platform::Resources::getString(QStringLiteral("Drop_Move/Text")); }

// ---- Selection and clicks --------------------------------------------------------------------------

void FileBaseView::Item_Tapped(int row) {
    VM_Manager *pane = Pane();
    const FileItemPtr item = ItemAt(row);
    if (!item)
        return;
    // The pane needs no null check here, because ItemAt finds no item without one.
    if (!pane->MultipleSelection()) {
        pane->OnFileItemClicked(lvb, QVariant::fromValue(item));
        return;
    }
    LIB::FileEngine::ObservableFileListing *selected = lvb->BindSelectedItems();
    if (!selected)
        return;
    const QVariantList one{QVariant::fromValue(item)};
    // AddRemoveRange takes the items to add first and those to remove second.
    if (selected->contains(item))
        selected->AddRemoveRange({}, one);
    else
        selected->AddRemoveRange(one, {});
}

void FileBaseView::Item_Holding(int row) {
    if (const FileItemPtr item = ItemAt(row))
        Q_EMIT lvb->holding(row, QVariant::fromValue(item));
}

void FileBaseView::View_RightTapped() { Q_EMIT lvb->rightTapped(); }

void FileBaseView::View_Wheel(QQuickItem *view, const QPointF &angleDelta, const QPointF &pixelDelta) {
    if (!view)
        return;
    // A touchpad says how far it moved; a wheel, how far it turned: a notch (120) goes as far as the
    // first notch goes over a Flickable that a finger flicks (the desktop's wheel lines, of 24 pixels).
    const double lines = angleDelta.y() / 120.0 * QGuiApplication::styleHints()->wheelScrollLines();
    const double distance = !pixelDelta.isNull() ? pixelDelta.y() : lines * 24.0;
    const auto number = [view](const char *name) { return view->property(name).toDouble(); };
    const double top = number("originY") - number("topMargin");
    const double bottom = number("originY") + number("contentHeight") + number("bottomMargin") - view->height();
    view->setProperty("contentY", std::clamp(number("contentY") - distance, top, std::max(top, bottom)));
}

// ---- Drags out of the view -------------------------------------------------------------------------

QString FileBaseView::DragItemsStarting(int row) {
    VM_Manager *pane = Pane();
    const FileItemPtr item = ItemAt(row);
    // A press and move on a question or a menu reaches the item beneath it too: that is no drag.
    if (!item || Xtra::Utility::ModalOpen(lvb))
        return {};
    // A selected item takes the whole selection along, in the listing's order.
    QVariantList items;
    const LIB::FileEngine::ObservableFileListing *selected = lvb->BindSelectedItems();
    if (selected && selected->contains(item)) {
        for (const FileItemPtr &listed : pane->Listing()->items())
            if (selected->contains(listed))
                items.append(QVariant::fromValue(listed));
    } else {
        items.append(QVariant::fromValue(item));
    }
    DragItemsStartingEventArgs e(items);
    Q_EMIT lvb->dragItemsStarting(&e);
    m_dragKey = e.Text();
    return m_dragKey;
}

void FileBaseView::DragItemsCompleted(QQuickItem *source) {
    m_dragKey.clear();
    Q_EMIT lvb->dragItemsCompleted();
    // The platform's drag took the button's release for its drop, and the move that started the drag,
    // delivered on after it, pressed the item again: it would stay drawn pressed, and under a question
    // that the drop opened nothing could release it. Once that move has been delivered, the press
    // ends as one does without a click: the pointer leaves the item, then lets go.
    if (source)
        QMetaObject::invokeMethod(
            this, [item = QPointer<QQuickItem>(source)] { releasePress(item); }, Qt::QueuedConnection);
}

void FileBaseView::releasePress(QQuickItem *item) {
    if (!item || !item->property("pressed").toBool())
        return;
    const QPointF away(-1, -1);
    QMouseEvent leave(QEvent::MouseMove, away, item->mapToScene(away), item->mapToGlobal(away), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(item, &leave);
    QMouseEvent release(QEvent::MouseButtonRelease, away, item->mapToScene(away), item->mapToGlobal(away),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(item, &release);
}

// ---- Drops -----------------------------------------------------------------------------------------

Ostrel::DragDropPtr FileBaseView::payloadOf(const DragEventArgs &e) const {
    // A payload left from a drag whose end never came must not stand for this one.
    if (e.Key().isEmpty() || Ostrel::DragDrop::guid() != e.Key())
        return nullptr;
    return Ostrel::DragDrop::pack();
}

void FileBaseView::DragEnter(int row, DragEventArgs &e) {
    VM_Manager *pane = Pane();
    // A pane at work would start nothing for the drop: it is not offered one; nor is the view under a
    // question or a menu, which waits for its answer first.
    if (!pane || pane->IsWorking() || Xtra::Utility::ModalOpen(lvb))
        return;
    const Ostrel::DragDropPtr payload = payloadOf(e);
    const FileListing *dragged = payload && payload->Listing() ? payload->Listing().get() : nullptr;
    // The program's items are offered only drops the transfer takes: never into themselves nor into
    // the folder they are in, whichever pane shows it, nor where none of them can be placed.
    const auto refused = [dragged](const FileItemPtr &folder) {
        return dragged && !Ostrel::WorkerBaseFileTransfer::Refusal(*dragged, folder).isEmpty();
    };
    if (row < 0) {
        // The current folder.
        if (!takesFiles(pane->CurrentItem()))
            return;
        if (payload) {
            if (refused(pane->CurrentItem()))
                return;
            // Items this view lists are in its folder, wherever a library found them.
            if (dragged)
                for (const FileItemPtr &item : *dragged)
                    if (pane->Listing()->contains(item))
                        return;
        } else if (!e.HasStorageItems()) {
            return;
        }
        e.setCaption(virtualText(u"Drop_FolderCurrent"));
        e.setAcceptedOperation(int(Qt::CopyAction));
        e.setHandled(true);
        return;
    }
    // A folder item; one that does not take the drag leaves it to the view behind it.
    const FileItemPtr folder = ItemAt(row);
    if (!takesFiles(folder))
        return;
    const bool takes = payload ? !refused(folder) : e.HasStorageItems();
    if (!takes)
        return;
    e.setCaption(virtualText(u"Drop_FolderTarget"));
    e.setAcceptedOperation(int(Qt::MoveAction));
    e.setHandled(true);
}

bool FileBaseView::Drop(int row, DragEventArgs &e, const QPointF &at) {
    // The rules decide again on what is dropped: a drop the target would not take is ignored.
    DragEventArgs rules(e.Formats(), e.Urls(), e.Key(), e.OriginalSource());
    DragEnter(row, rules);
    if (rules.AcceptedOperation() == 0)
        return false;
    setDragTarget(-1, QString());
    e.setHandled(false);

    VM_Manager *pane = Pane();
    const Ostrel::DragDropPtr payload = payloadOf(e);
    QVariant listing;
    VM_Manager *source = nullptr;
    if (payload) {
        if (!payload->Listing() || payload->Listing()->isEmpty() || !payload->Manager())
            return false;
        listing = QVariant::fromValue(payload->Listing());
        source = payload->Manager();
    } else {
        const QVariantList items = StorageItems(e.Urls());
        if (items.isEmpty())
            return false;
        listing = items;
        source = pane;
    }
    e.setHandled(true);

    // A folder item that took the drop is its target; the view stands for the current folder.
    const FileItemPtr target = row >= 0 ? ItemAt(row) : nullptr;
    m_header = target ? LIB::Xtra::CompositeFormat::format(virtualText(u"Drop_FolderTargetText"), {target->Text()})
                      : virtualText(u"Drop_FolderCurrentText");
    const QVariant targetValue = target ? QVariant::fromValue(target) : QVariant();
    const QVariant sourceValue = QVariant::fromValue<QObject *>(source);
    m_copy = QVariantList{listing, QVariant::fromValue(Clipboard::CAction::COPY), targetValue, sourceValue};
    m_move = QVariantList{listing, QVariant::fromValue(Clipboard::CAction::MOVE), targetValue, sourceValue};
    Q_EMIT menuChanged();
    Q_EMIT menuRequested(at);
    return true;
}

QVariantList FileBaseView::StorageItems(const QList<QUrl> &urls) {
    QVariantList items;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QByteArray native = QFile::encodeName(path);
        struct stat entry {};
        // lstat reports on a link itself rather than on what it leads to, so a link to a folder
        // does not pass as a folder below.
        if (::lstat(native.constData(), &entry) != 0)
            continue;
        bool file = S_ISREG(entry.st_mode);
        const bool folder = S_ISDIR(entry.st_mode);
        if (S_ISLNK(entry.st_mode)) {
            struct stat target {};
            // A link whose target is missing makes stat fail and is skipped.
            file = ::stat(native.constData(), &target) == 0 && S_ISREG(target.st_mode);
        }
        if (!file && !folder)
            continue;
        // An exception costs only the entry that raised it; the loop goes on with the next
        // address.
        try {
            std::shared_ptr<Platform::Storage::StorageItem> item;
            if (folder)
                item = Platform::Storage::StorageFolder::GetFolderFromPath(path);
            else
                item = Platform::Storage::StorageFile::GetFileFromPath(path);
            if (item)
                items.append(QVariant::fromValue(item));
        } catch (const Platform::Exception &) {
            // Gone or unreadable since it was looked at: left out like any other.
        }
    }
    return items;
}

void FileBaseView::setDragTarget(int row, const QString &caption) {
    // Drag-over events repeat while the pointer moves; without this test each would signal a
    // change.
    if (m_targetRow == row && m_caption == caption)
        return;
    m_targetRow = row;
    m_caption = caption;
    Q_EMIT dragTargetChanged();
}

void FileBaseView::FileBaseView_DragEnter(int row, QObject *drag, QQuickItem *source) {
    if (source && drag) {
        const QPointF at = source->mapToItem(lvb, QPointF(drag->property("x").toReal(), drag->property("y").toReal()));
        if (at != m_dragAt) {
            m_dragAt = at;
            Q_EMIT dragPointChanged();
        }
    }
    const auto e = DragEventArgs::FromDrag(drag, source);
    DragEnter(row, *e);
    if (e->AcceptedOperation() != 0)
        setDragTarget(row, e->Caption());
    else if (m_targetRow == row)
        setDragTarget(-1, QString());
    e->ApplyTo(drag);
}

// Applies the full rules again on every move, so a pane that starts working during the drag stops
// accepting it.
void FileBaseView::FileBaseView_DragOver(int row, QObject *drag, QQuickItem *source) { FileBaseView_DragEnter(row, drag, source); }

void FileBaseView::FileBaseView_DragLeave(int row) {
    // When the next row's enter comes before this row's leave, the next row is already the target
    // and stays lit.
    if (m_targetRow == row)
        setDragTarget(-1, QString());
}

void FileBaseView::FileBaseView_Drop(int row, QObject *drop, QQuickItem *source) {
    const auto e = DragEventArgs::FromDrag(drop, source);
    QPointF at;
    // The drop's position is relative to its drop area, while the menu opens in the view's
    // coordinates. Without a source or a drop the point stays at 0, 0.
    if (source && drop)
        at = source->mapToItem(lvb, QPointF(drop->property("x").toReal(), drop->property("y").toReal()));
    const bool taken = Drop(row, *e, at);
    // Drop returns early on a refusal without resetting the target, so it is done here for both
    // outcomes.
    setDragTarget(-1, QString());
    if (!drop)
        return;
    // The menu decides between copy and move: the other program is told of a copy, so that it never
    // removes its own files on a move of its own.
    if (taken)
        drop->setProperty("action", QVariant::fromValue(Qt::CopyAction));
    drop->setProperty("accepted", taken);
}

void FileBaseView::MenuItem_Click(int action) {
    VM_Manager *pane = Pane();
    // A copy of the list, so closing the menu while the paste runs does not empty it.
    const QVariant parameter = action == int(Clipboard::CAction::COPY)   ? m_copy
                               : action == int(Clipboard::CAction::MOVE) ? m_move
                                                                         : QVariant();
    // Covers an unknown action as well as a menu already closed, so the click must be forwarded
    // before the closing.
    if (!pane || parameter.isNull())
        return;
    MenuCommand *paste = pane->CommandPaste();
    if (paste && paste->CanExecute(parameter))
        paste->Execute(parameter);
}

void FileBaseView::MenuFlyout_Closed() {
    // The closed menu holds no listing and no pane.
    m_copy.clear();
    // The lists share ownership of the listing, which would otherwise stay in memory until the
    // next drop.
    m_move.clear();
}

} // namespace Corvane::GUI::Controls
