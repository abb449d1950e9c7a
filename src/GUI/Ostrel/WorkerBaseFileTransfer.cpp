#include "GUI/Ostrel/WorkerBaseFileTransfer.h"

#include "GUI/Components/MBox.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/FileItemBTFTP.h"
#include "LIB/FileEngine/FileItemBTOPP.h"
#include "LIB/FileEngine/FileItemBaseLocal.h"
#include "LIB/Xtra/NumberFormat.h"
#include "LIB/Xtra/Utility.h"
#include "Platform/Errors.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/Storage/FileStream.h"
#include "Platform/Storage/StorageFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace Corvane::GUI::Ostrel {

using namespace LIB::FileEngine;
using Components::MBox;
using LIB::Extension::StringEx;
using LIB::Xtra::NumberFormat;
using LIB::Xtra::Utility;
using Platform::ByteStream;
namespace Storage = Platform::Storage;

namespace {

const QString READING = QStringLiteral("reading");
const QString WRITING = QStringLiteral("writing");
const QString TAKES_NONE = QStringLiteral("This folder takes none of these items: nothing is copied or moved.");
// How many of the sources a move left behind its notice names.
constexpr qsizetype NAMED_MAX = 10;

// Compares the stored type exactly and converts nothing. A QVariant that could merely be converted
// to T does not count, so callers test each accepted type on its own.
template <typename T>
bool holds(const QVariant &value) {
    return value.metaType() == QMetaType::fromType<T>();
}

// A local item dropped from outside the program: a storage item, or the URL of a local file or folder.
std::shared_ptr<Storage::StorageItem> storageItemOf(const QVariant &value) {
    if (holds<std::shared_ptr<Storage::StorageItem>>(value))
        return value.value<std::shared_ptr<Storage::StorageItem>>();
    if (holds<std::shared_ptr<Storage::StorageFile>>(value))
        return value.value<std::shared_ptr<Storage::StorageFile>>();
    if (holds<std::shared_ptr<Storage::StorageFolder>>(value))
        return value.value<std::shared_ptr<Storage::StorageFolder>>();
    // A URL that does not name a local path gives null, and sourceListing then leaves that element
    // out.
    if (!holds<QUrl>(value) || !value.toUrl().isLocalFile())
        return nullptr;
    const QString path = value.toUrl().toLocalFile();
    const QFileInfo info(path);
    try {
        // A link to a folder does not pass this test and goes on to the file lookup, so it is not
        // opened as a folder here. When either lookup raises, the element ends as null like an
        // unusable one.
        if (info.isDir() && !info.isSymLink())
            return Storage::StorageFolder::GetFolderFromPath(path);
        if (info.exists())
            return Storage::StorageFile::GetFileFromPath(path);
    } catch (const Platform::Exception &) {
    }
    return nullptr;
}

// The address of the folder that holds an item: its URI up to the last level.
QString holderUri(const QString &uri) {
    QString text = uri;
    // Folder addresses end in a slash, which has to go first or the cut would find the item
    // itself. For example "x/Docs/Sub/" becomes "x/Docs/Sub" and then "x/Docs/". The last slash is
    // kept, so the result compares equal with a folder's own URI in that form.
    if (text.endsWith(u'/'))
        text.chop(1);
    const qsizetype cut = text.lastIndexOf(u'/');
    return cut < 0 ? QString() : text.left(cut + 1);
}

// Two addresses of one object; an item without an address is no other one.
bool sameAddress(const QString &a, const QString &b) { return !a.isEmpty() && a == b; }

// The storage file or folder a local item wraps; null for any other item.
std::shared_ptr<Storage::StorageItem> storageOf(const FileItemPtr &item) {
    const std::any system = item->SystemItem();
    if (const auto *storage = std::any_cast<std::shared_ptr<Storage::StorageItem>>(&system))
        return *storage;
    return nullptr;
}

// A stream of item that could not be opened (how: "reading", "writing") is an error, unless the
// transfer was cancelled meanwhile.
void refuseUnopened(const Platform::CancellationToken &canc, const FileItemPtr &item, const QString &how) {
    // After a cancel this returns quietly, so each caller must still clean up and return for
    // itself.
    if (!canc.IsCancellationRequested())
        throw Platform::InvalidOperationException(
            QStringLiteral("\"%1\" can not be opened for %2.").arg(item->Text(), how));
}

// The bytes a read stream holds in all, where it can tell (a seekable one); -1 otherwise.
qint64 lengthOf(const ByteStream &reader) { return reader.CanSeek() ? reader.Length() : -1; }

// Disposes the streams of a failed copy without raising: the copy's own error is the one to report.
void disposeAfterFailure(std::unique_ptr<ByteStream> &writer, std::unique_ptr<ByteStream> &reader) {
    // Abandon comes before Dispose, so that closing the stream does not commit a partial copy.
    // Either pointer may be null when the failure came before that stream was opened.
    if (writer) {
        writer->Abandon();
        Platform::swallow([&] { writer->Dispose(); });
    }
    if (reader)
        Platform::swallow([&] { reader->Dispose(); });
}

} // namespace

WorkerBaseFileTransfer::WorkerBaseFileTransfer(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter)
    : WorkerBaseFile(workerManagers, workerParameter, QStringLiteral("WorkerUI_Transfer")), p_cur(nullptr) {
    if (!holds<QVariantList>(workerParameter))
        throw Platform::ArgumentException(QStringLiteral("Parameter has wrong format."));
    const QVariantList parts = workerParameter.toList();
    // The three values are the listing, the action and the target, in this order.
    if (parts.size() != 3)
        throw Platform::ArgumentException(QStringLiteral("Parameter has wrong length."));

    // A copy of the listing: the clipboard or the selection it came from may change meanwhile.
    listing = listingOf(parts[0]);
    if (!listing.isValid())
        throw Platform::ArgumentException(QStringLiteral("Input listing is null or empty."));

    if (holds<Clipboard::CAction>(parts[1]))
        action = parts[1].value<Clipboard::CAction>();
    if (action != Clipboard::CAction::COPY && action != Clipboard::CAction::MOVE)
        throw Platform::ArgumentException(QStringLiteral("Input action is NULL."));

    // A null pointer of the right type is treated like a missing target and falls through to the
    // pane's current folder.
    if (holds<FileItemPtr>(parts[2]))
        target = parts[2].value<FileItemPtr>();
    if (!target)
        target = dst->CurrentItem();
    // The panes are compared, not the folders: both ends have to belong to one pane and the target
    // has to be a Folder Browsing item. Two different panes use the direct route even when the
    // target is such an item.
    temporary = src == dst && dynamic_cast<FileItemBTFTP *>(target.get());

    // Created after the checks, so a refused parameter leaves no progress object behind. The
    // worker is passed as its parent.
    p_cur = new Progress(this);
    // The content needs no initial value, because TransferData writes out just the n bytes that
    // the preceding Read delivered.
    buffer = QByteArray(BUFFER_SIZE, Qt::Uninitialized);
}

// Copies the list and not the items: the file items stay shared with the caller. An unknown type
// leaves the copy invalid, which reads as an empty list below and gives the same invalid result as
// an empty listing.
QVariant WorkerBaseFileTransfer::listingOf(const QVariant &items) {
    QVariant copy;
    if (holds<FileListingPtr>(items) && items.value<FileListingPtr>())
        copy = QVariant::fromValue(FileListing(*items.value<FileListingPtr>()));
    else if (holds<FileListing>(items))
        copy = items;
    else if (holds<QVariantList>(items))
        copy = items;
    else if (holds<QList<QUrl>>(items)) {
        // Each URL is wrapped on its own, so sourceListing has one list form to go through for all
        // dropped content.
        QVariantList urls;
        for (const QUrl &url : items.value<QList<QUrl>>())
            urls.append(url);
        copy = urls;
    }
    // Elements are counted here, not inspected; whether a dropped value yields a storage item is
    // settled later in sourceListing.
    const bool empty = holds<FileListing>(copy) ? copy.value<FileListing>().isEmpty() : copy.toList().isEmpty();
    return empty ? QVariant() : copy;
}

// ---- display ----

Platform::Symbol WorkerBaseFileTransfer::WorkerSymbol() const {
    // The kind of target decides before the action does: a move to an Object Push target shows the
    // send symbol too. WorkerTitle follows the same order.
    if (dynamic_cast<FileItemBTOPP *>(target.get()))
        return Platform::Symbol::Send;
    return action == Clipboard::CAction::MOVE ? Platform::Symbol::Cut : Platform::Symbol::Copy;
}

QString WorkerBaseFileTransfer::WorkerTitle() const { return TitleOf(action, target); }

QString WorkerBaseFileTransfer::TitleOf(Clipboard::CAction action, const FileItemPtr &target) {
    QString key = QStringLiteral("WorkerBaseFileTransfer/");
    if (dynamic_cast<FileItemBTOPP *>(target.get()))
        key += QStringLiteral("SEND");
    else
        key += action == Clipboard::CAction::MOVE ? QStringLiteral("MOVE") : QStringLiteral("COPY");
    return StringEx::getVirtual(StringEx::virtualKey(key));
}

void WorkerBaseFileTransfer::setTransferType(QChar value) {
    SetProperty(ttype, value, QStringLiteral("TransferType"));
}

void WorkerBaseFileTransfer::setTransferName(const QString &value) {
    SetProperty(tname, value, QStringLiteral("TransferName"));
}

void WorkerBaseFileTransfer::setTransferPath(const QString &value) {
    SetProperty(tpath, value, QStringLiteral("TransferPath"));
}

void WorkerBaseFileTransfer::setTransferCount(const QString &value) {
    SetProperty(tcount, value, QStringLiteral("TransferCount"));
}

void WorkerBaseFileTransfer::setTransferSpeed(const QString &value) {
    SetProperty(tspeed, value, QStringLiteral("TransferSpeed"));
}

void WorkerBaseFileTransfer::setTransferETA(const QString &value) {
    SetProperty(teta, value, QStringLiteral("TransferETA"));
}

// A record may be partial. A key that is absent leaves the shown value as it was, which is what
// itemProgress relies on when it takes keys out.
void WorkerBaseFileTransfer::OnProgressUpdate(const std::optional<ProgressData> &data) {
    if (!data)
        return;
    const ProgressData &d = *data;
    if (d.contains(TYPE)) setTransferType(d.value(TYPE).toChar());
    if (d.contains(NAME)) setTransferName(d.value(NAME).toString());
    if (d.contains(PATH)) setTransferPath(d.value(PATH).toString());
    // Each maximum before its position: a new maximum resets the position.
    if (d.contains(ALL_MAX)) ProgressTotal()->setMaximum(d.value(ALL_MAX).toLongLong());
    if (d.contains(ALL_CUR)) ProgressTotal()->setPosition(d.value(ALL_CUR).toLongLong());
    if (d.contains(ONE_MAX)) p_cur->setMaximum(d.value(ONE_MAX).toLongLong());
    if (d.contains(ONE_CUR)) p_cur->setPosition(d.value(ONE_CUR).toLongLong());
    // The text holds the current speed with the average in brackets, so it changes only when both
    // are in the record. The file count and total below are paired in the same way.
    if (d.contains(SPEED_CUR) && d.contains(SPEED_AVG))
        setTransferSpeed(QStringLiteral("%1 (%2)").arg(Utility::speedString(d.value(SPEED_CUR).toDouble()),
                                                       Utility::speedString(d.value(SPEED_AVG).toDouble())));
    if (d.contains(FILE_COUNT) && d.contains(FILE_TOTAL))
        setTransferCount(QStringLiteral("%1 / %2").arg(NumberFormat::N0(d.value(FILE_COUNT).toUInt()),
                                                       NumberFormat::N0(d.value(FILE_TOTAL).toUInt())));
    if (d.contains(ETA)) setTransferETA(Utility::etaString(d.value(ETA).toDouble()));
}

// ---- steps ----

QCoro::Task<bool> WorkerBaseFileTransfer::BeforeProcessing() {
    // This text stands while the sources are being listed, since the first progress record is
    // posted only once the walk begins.
    setTransferName(StringEx::getVirtual(StringEx::virtualKey(u"WorkerBaseFileTransfer-Init")));
    setTransferType(TYPE_NONE);
    co_return true;
}

QCoro::Task<> WorkerBaseFileTransfer::AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) {
    // The copies stand, so the move is done; what it could not take away is said once.
    if (done && !not_removed.isEmpty()) {
        // With 12 paths left behind, the message gets the number 12, the first ten paths and an
        // ellipsis.
        QStringList named = not_removed.mid(0, NAMED_MAX);
        if (not_removed.size() > NAMED_MAX)
            named.append(QStringLiteral("…"));
        MBox::ShowAsync(WorkerTitle(), StringEx::virtualKey(u"Message_WorkerMoveIncomplete"),
                        {qint64(not_removed.size()), named.join(QStringLiteral(", "))});
    }
    co_await WorkerBase::AfterProcessing(step, done, error);
}

bool WorkerBaseFileTransfer::CoreProcessing() {
    const FileListing list = itemsOf(listing);
    if (const QString refusal = Refusal(list, target); !refusal.isEmpty())
        throw Platform::InvalidOperationException(refusal);
    target_uri = target->URI();

    QSet<QString> keys;
    cacherize(-1, QString(), QString(), list, keys);
    if (canc.IsCancellationRequested())
        return false;
    order.resize(cache.size());
    for (size_t i = 0; i < cache.size(); ++i)
        order[i] = int(i);
    // Ordinal: U+0000 before, U+FFFF after everything else, so a folder's creation comes before its
    // content and its removal after it.
    std::sort(order.begin(), order.end(),
              [this](int a, int b) { return QString::compare(cache[a].key, cache[b].key, Qt::CaseSensitive) < 0; });

    if (temporary && counters.all_max > 0)
        counters.all_max *= 2; // every byte travels twice
    state[ALL_MAX] = qint64(counters.all_max);
    state[FILE_TOTAL] = quint32(file_total);
    const bool walked = walk();
    // The target turned every item down after all: no transfer is reported that did not happen.
    if (walked && !placed)
        throw Platform::InvalidOperationException(TAKES_NONE);
    return walked;
}

// ---- the path cache ----

FileListing WorkerBaseFileTransfer::itemsOf(const QVariant &listing) {
    const QVariant items = listingOf(listing);
    if (holds<FileListing>(items))
        return items.value<FileListing>();
    FileListing local;
    for (const QVariant &element : items.toList())
        if (auto item = storageItemOf(element))
            local.append(std::make_shared<FileItemBaseLocal>(item));
    return local;
}

QString WorkerBaseFileTransfer::Refusal(const FileListing &items, const FileItemPtr &target) {
    if (!target || !target->IsPath())
        return QStringLiteral("There is no folder to put the items in.");
    const QString here = target->URI();
    bool takes = false;
    for (const FileItemPtr &item : items) {
        if (!item)
            continue;
        const QString uri = item->URI();
        if (sameAddress(uri, here))
            return QStringLiteral("\"%1\" can not be copied or moved into itself.").arg(item->Text());
        if (sameAddress(holderUri(uri), here))
            return QStringLiteral("\"%1\" is already in \"%2\": nothing is copied or moved onto itself.")
                .arg(item->Text(), target->Text());
        takes = takes || target->CanCreateFrom(*item);
    }
    // Rather than skip every item without a word.
    if (!takes)
        return TAKES_NONE;
    return {};
}

// Walks the sources depth first. A folder Docs with a.txt gives the keys ISPATH+"Docs",
// ISPATH+"Docs/a.txt" and ISPATH+"Docs"+DELETE, which sort in just that order. ISPATH also puts
// folders ahead of files on the same level. The keys set is shared by the whole recursion, and
// relative carries the markers while where holds the plain names.
void WorkerBaseFileTransfer::cacherize(int parent, const QString &relative, const QString &where, const FileListing &list,
                                       QSet<QString> &keys) {
    if (canc.IsCancellationRequested())
        return;
    const QString folder = where.isEmpty() ? QStringLiteral("/") : where;
    const QString path = QStringLiteral("/") + relative;
    auto add = [&](const QString &key, const QString &text) {
        // Two sources under one name would land on one object: refuse before anything is written.
        if (keys.contains(key))
            throw Platform::ArgumentException(
                QStringLiteral("Two items in \"%1\" are both named \"%2\"; nothing was transferred.").arg(folder, text));
        keys.insert(key);
    };
    for (const FileItemPtr &item : list) {
        if (!item)
            continue;
        const QString text = item->Text();
        const QString itemWhere = where.isEmpty() ? text : where + u'/' + text;
        if (!item->IsPath()) {
            // A file of unknown (negative) size is counted as a file but adds nothing to the byte
            // total.
            ++file_total;
            if (item->Size() > 0)
                counters.all_max += item->Size();
            const QString key = relative + text;
            add(key, text);
            cache.push_back({Entry::Kind::File, key, text, path, itemWhere, item, parent});
        } else {
            const QString name = ISPATH + text;
            const QString key = relative + name;
            add(key, text);
            // Kept as an index, not a reference: the recursion below appends to the cache and may
            // move its storage.
            const int create = int(cache.size());
            // The item stays null until createEntry has made the folder; the source folder itself
            // is held by the removal entry.
            cache.push_back({Entry::Kind::Create, key, name, path, itemWhere, nullptr, parent});
            // A folder that gives no listing is still created at the target. On a move,
            // deleteEntry lists the source again before removing it.
            if (FileListingPtr inside = item->GetListing(canc))
                cacherize(create, key + u'/', itemWhere, *inside, keys);
            // The removal entry is added for a copy too, where deleteEntry does no more than post
            // progress.
            Entry removal{Entry::Kind::Delete, key + DELETE, name + DELETE, path, itemWhere, item, parent};
            removal.create = create;
            cache.push_back(std::move(removal));
        }
        if (canc.IsCancellationRequested())
            return;
    }
}

// ---- the walk ----

bool WorkerBaseFileTransfer::walk() {
    // References into the cache stay valid here, because none of the three steps adds an entry.
    for (int index : order) {
        if (canc.IsCancellationRequested())
            return false;
        Entry &entry = cache[size_t(index)];
        switch (entry.kind) {
        case Entry::Kind::Create: createEntry(entry); break;
        case Entry::Kind::File: fileEntry(entry); break;
        case Entry::Kind::Delete: deleteEntry(entry); break;
        }
    }
    // A cancel during the last entry cut that entry short like any other.
    return !canc.IsCancellationRequested();
}

// Gives the destination folder that is to hold the entry. It is null when that folder could not be
// made; the sort order ensures that its creation was tried before.
FileItemPtr WorkerBaseFileTransfer::getCachedItem(const Entry &entry) const {
    return entry.parent < 0 ? target : cache[size_t(entry.parent)].item;
}

// Does nothing for a copy, so callers need not check the action. For a move it records the path
// for the message and also keeps the folders around it from being removed.
void WorkerBaseFileTransfer::notMoved(const Entry &entry) {
    if (action != Clipboard::CAction::MOVE)
        return;
    not_removed.append(entry.where);
    keepAncestors(entry);
}

void WorkerBaseFileTransfer::keepAncestors(const Entry &entry) {
    // Every folder around it keeps something of the source, so none of them may go.
    for (int up = entry.parent; up >= 0; up = cache[size_t(up)].parent)
        cache[size_t(up)].complete = false;
}

void WorkerBaseFileTransfer::createEntry(Entry &entry) {
    itemProgress(entry.name, entry.path);
    if (entry.item)
        return;
    const FileItemPtr parent = getCachedItem(entry);
    if (parent && parent->IsPath())
        entry.item = parent->CreateFolder(canc, entry.name.mid(1), {});
    placed = placed || entry.item != nullptr;
    if (!entry.item) {
        // Its content is skipped; the source folder, even an empty one, stays.
        entry.complete = false;
        keepAncestors(entry);
    }
}

void WorkerBaseFileTransfer::fileEntry(Entry &entry) {
    ++file_count;
    state[FILE_COUNT] = quint32(file_count);
    const FileItemPtr parent = getCachedItem(entry);
    if (!entry.item || entry.item->IsPath() || !parent || !parent->IsPath()) {
        notMoved(entry);
        return;
    }
    refuseExisting(parent, entry.item);
    const FileItemPtr destination = parent->CreateFile(canc, entry.item);
    if (!destination) {
        notMoved(entry);
        return;
    }
    state[NAME] = entry.name;
    state[PATH] = entry.path;
    // Within one local file system the source itself goes where its copy would: nothing to remove.
    if (action == Clipboard::CAction::MOVE && !temporary && TransferFileByRename(entry.item, destination)) {
        placed = removed = true;
        return;
    }
    const Copied copied =
        temporary ? TransferFileTemporary(entry.item, destination) : TransferFileDirectly(entry.item, destination);
    placed = placed || copied.whole;
    if (action != Clipboard::CAction::MOVE || canc.IsCancellationRequested())
        return;
    // Only a source whose every byte is committed at the destination goes: as many bytes as its
    // stream holds where the stream can tell (a local file, a contact's card), else as its size
    // says; a source of unknown length cannot be checked and stays.
    const qint64 expected = copied.length >= 0 ? copied.length : entry.item->Size();
    if (!copied.whole || expected < 0 || copied.bytes != expected || !removeSource(entry.item))
        notMoved(entry);
}

void WorkerBaseFileTransfer::deleteEntry(Entry &entry) {
    itemProgress(entry.name, entry.path);
    if (action != Clipboard::CAction::MOVE || !entry.item || !entry.item->IsPath())
        return;
    // A folder that holds the target holds the copies too: it stays, as asked.
    const QString uri = entry.item->URI();
    if (!uri.isEmpty() && target_uri.startsWith(uri))
        return;
    if (!cache[size_t(entry.create)].complete) {
        notMoved(entry);
        return;
    }
    // Only what is empty now goes: the folder may have got new content since it was listed.
    const FileListingPtr left = entry.item->GetListing(canc);
    if (canc.IsCancellationRequested())
        return;
    if (!left || !left->isEmpty() || !removeSource(entry.item))
        notMoved(entry);
}

void WorkerBaseFileTransfer::refuseExisting(const FileItemPtr &folder, const FileItemPtr &source) {
    // A Folder Browsing PUT replaces what the device holds under that name; a local folder refuses
    // by itself, and an Object Push inbox names what it receives on its own.
    if (!dynamic_cast<FileItemBTFTP *>(folder.get()))
        return;
    // The raw pointers can serve as keys because target and the cache entries hold these folders
    // for as long as the worker exists. The device is thus asked once per folder and not once per
    // file.
    auto names = held.find(folder.get());
    if (names == held.end()) {
        QSet<QString> listed;
        if (const FileListingPtr there = folder->GetListing(canc))
            for (const FileItemPtr &item : *there)
                if (item) {
                    // Both texts of an item are recorded, so a new file that matches either one is
                    // refused.
                    listed.insert(item->Name().toCaseFolded());
                    listed.insert(item->Text().toCaseFolded());
                }
        names = held.insert(folder.get(), listed);
    }
    const QString text = source->Text();
    if (names->contains(text.toCaseFolded()))
        throw Platform::InvalidOperationException(
            QStringLiteral("\"%1\" already exists in \"%2\"; it was not replaced.").arg(text, folder->Text()));
    // Adds the name about to be written, so later files are checked against it without another
    // listing. "A.txt" and "a.txt" have different keys in the cache, but the second is refused
    // here.
    names->insert(text.toCaseFolded());
}

bool WorkerBaseFileTransfer::removeSource(const FileItemPtr &item) {
    if (!item->CanDelete())
        return false;
    try {
        // A moved source is not a deleted one: a local file or folder goes for good, never into the
        // trash. A root (a picked folder) keeps its own delete, which only forgets it.
        if (const auto storage = storageOf(item); storage && !item->IsRoot())
            storage->Delete(Storage::StorageDeleteOption::PermanentDelete, canc);
        else if (!item->Delete(canc))
            return false;
    } catch (...) {
        return false;
    }
    removed = true;
    return true;
}

void WorkerBaseFileTransfer::itemProgress(const QString &name, const QString &path) {
    state[NAME] = name;
    state[TYPE] = TYPE_PATH;
    state[PATH] = path;
    // Leaves these values out of the record so that a folder step does not touch what the view
    // shows for them. The counters themselves go on, and the next file puts its values back.
    for (const QString &key : {SPEED_CUR, SPEED_AVG, FILE_COUNT, ALL_CUR, ONE_CUR, ONE_MAX, ETA})
        state.remove(key);
    postProgress(state);
}

// ---- files ----

WorkerBaseFileTransfer::Copied WorkerBaseFileTransfer::TransferFileDirectly(const FileItemPtr &source,
                                                                            const FileItemPtr &destination) {
    counters.one_max = std::max<qint64>(source->Size(), -1);
    state[ONE_MAX] = counters.one_max;
    startLeg(TYPE_FILE);

    Copied copied;
    std::unique_ptr<ByteStream> reader, writer;
    try {
        reader = source->openForRead(canc);
        if (!reader) {
            refuseUnopened(canc, source, READING);
            return copied;
        }
        writer = destination->openToWrite(canc);
        if (!writer) {
            refuseUnopened(canc, destination, WRITING);
            reader->Dispose();
            return copied;
        }
        // A moved source goes next: its copy must survive a power cut.
        copied = copyLeg(*reader, *writer, action == Clipboard::CAction::MOVE);
    } catch (...) {
        disposeAfterFailure(writer, reader);
        throw;
    }
    // A local file moved to another file system keeps its date, as a rename would.
    const auto from = storageOf(source), to = storageOf(destination);
    if (copied.whole && action == Clipboard::CAction::MOVE && from && to)
        Platform::swallow([&] { to->SetDateModifiedOf(*from); });
    return copied;
}

bool WorkerBaseFileTransfer::TransferFileByRename(const FileItemPtr &source, const FileItemPtr &destination) {
    const auto from = storageOf(source), to = storageOf(destination);
    if (!from || !to || !from->MoveTo(to->Path(), canc))
        return false;
    // Shown like a copy that carried the whole file at once, at no speed of its own.
    const qint64 size = std::max<qint64>(source->Size(), 0);
    counters.one_max = size;
    state[ONE_MAX] = size;
    startLeg(TYPE_FILE);
    counters.one_cur = size;
    counters.all_cur += size;
    counters.all_renamed += size;
    state[ONE_CUR] = qint64(counters.one_cur);
    state[ALL_CUR] = qint64(counters.all_cur);
    postProgress(state);
    return true;
}

WorkerBaseFileTransfer::Copied WorkerBaseFileTransfer::TransferFileTemporary(const FileItemPtr &source,
                                                                             const FileItemPtr &destination) {
    counters.one_max = std::max<qint64>(source->Size(), -1);
    state[ONE_MAX] = counters.one_max;

    const auto temp = Storage::ApplicationData::TemporaryFolder()->CreateFile(
        source->Text(), Storage::CreationCollisionOption::GenerateUniqueName, canc);
    // Gone for good on every way out; a copy of a device's file never lands in the trash.
    struct TemporaryFile {
        std::shared_ptr<Storage::StorageFile> file;
        ~TemporaryFile() {
            Platform::swallow([this] { file->Delete(Storage::StorageDeleteOption::PermanentDelete); });
        }
    } guard{temp};

    Copied copied;
    std::unique_ptr<ByteStream> reader, writer;
    startLeg(TYPE_TEMP); // download
    bool downloaded = false;
    qint64 length = -1;
    try {
        reader = source->openForRead(canc);
        if (!reader) {
            refuseUnopened(canc, source, READING);
            return copied;
        }
        writer = temp->Open(Storage::FileAccessMode::ReadWrite, canc);
        downloaded = TransferData(*reader, *writer) && !canc.IsCancellationRequested();
        length = lengthOf(*reader);
        writer->Dispose();
        reader->Dispose();
    } catch (...) {
        disposeAfterFailure(writer, reader);
        throw;
    }
    // The upload starts only from a whole download.
    if (!downloaded)
        return copied;
    writer.reset();
    reader.reset();

    startLeg(TYPE_FILE); // upload
    try {
        reader = temp->Open(Storage::FileAccessMode::Read, canc);
        writer = destination->openToWrite(canc);
        if (!writer) {
            refuseUnopened(canc, destination, WRITING);
            reader->Dispose();
            return copied;
        }
        copied = copyLeg(*reader, *writer, false);
    } catch (...) {
        disposeAfterFailure(writer, reader);
        throw;
    }
    // What the source's own stream held, not the temporary file's.
    copied.length = length;
    return copied;
}

// Resets the count of the current file only; all_cur runs on through all legs and files.
void WorkerBaseFileTransfer::startLeg(QChar type) {
    counters.one_cur = 0;
    state[ONE_CUR] = qint64(0);
    state[TYPE] = type;
    postProgress(state);
}

WorkerBaseFileTransfer::Copied WorkerBaseFileTransfer::copyLeg(ByteStream &reader, ByteStream &writer, bool sync) {
    Copied copied;
    const bool end = TransferData(reader, writer);
    copied.bytes = counters.one_cur;
    copied.length = lengthOf(reader);
    if (end && !canc.IsCancellationRequested()) {
        writer.Flush(); // the commit: a refusal is this copy's error
        if (sync)
            writer.Sync();
        copied.whole = true;
    } else {
        writer.Abandon();
    }
    writer.Dispose();
    reader.Dispose();
    return copied;
}

// The parameter target is a stream and hides the member of that name. The shared buffer is used
// throughout, so two copies must not run at once in one worker.
bool WorkerBaseFileTransfer::TransferData(ByteStream &source, ByteStream &target) {
    QElapsedTimer stopwatch;
    // The time is reset here and the bytes in startLeg; the file's rate is right only when both
    // happen for each leg.
    counters.one_ns = 0;
    if (canc.IsCancellationRequested())
        return false;
    for (;;) {
        // Restarted for each chunk, so the time covers one Read and one Write but not the posting
        // of progress.
        stopwatch.start();
        const int n = source.Read(&buffer, 0, BUFFER_SIZE);
        // An empty file ends here at once with true and a count of 0. That equals its size, so a
        // move may remove it like any other.
        if (n <= 0)
            return true;
        target.Write(&buffer, 0, n);
        countChunk(state, counters, n, stopwatch.nsecsElapsed());
        postProgress(state);
        // A cancel after the last chunk gives false too, even though no byte was missing, and the
        // copy is then abandoned.
        if (canc.IsCancellationRequested())
            return false;
    }
}

void WorkerBaseFileTransfer::countChunk(ProgressData &state, Counters &c, qint64 n, qint64 ns) {
    c.one_cur += n;
    c.all_cur += n;
    ns = std::max<qint64>(ns, 0);
    c.one_ns += ns;
    c.all_ns += ns;
    if (ns > 0)
        state[SPEED_CUR] = double(n) * 1e9 / double(ns);
    if (c.all_ns > 0)
        state[SPEED_AVG] = double(c.all_cur - c.all_renamed) * 1e9 / double(c.all_ns);
    // The whole transfer's remaining bytes at the current file's rate.
    const double fileSpeed = c.one_ns > 0 ? double(c.one_cur) * 1e9 / double(c.one_ns) : 0;
    if (fileSpeed > 0)
        state[ETA] = double(c.all_max - c.all_cur) / fileSpeed;
    state[ONE_CUR] = qint64(c.one_cur);
    state[ALL_CUR] = qint64(c.all_cur);
}

} // namespace Corvane::GUI::Ostrel
