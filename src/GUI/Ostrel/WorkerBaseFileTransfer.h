#pragma once

#include "GUI/Ostrel/WorkerBaseFile.h"
#include "GUI/Ostrel/Clipboard.h"
#include "LIB/FileEngine/FileListing.h"
#include "Platform/ByteStream.h"
#include "Platform/Symbol.h"

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

namespace Corvane::GUI::Ostrel {

// Copy, move and send: recreates a listing's folder trees and files under a target folder through the
// file-item interface, so any source kind reaches any target kind that accepts it. A copy inside one
// Folder Browsing pane goes through a temporary local file (download, then upload).
//
// Nothing is ever lost on the way: a file is committed only when its copy reached its end (otherwise
// its write stream is abandoned), a moved source is removed (for good) only after its copy was
// committed whole, items are never written over their own source or over an object a device already
// holds, and the whole transfer is refused before anything is written when two sources would land
// under one name. Within one local file system a move renames each file instead of copying it.
//
// The parameter is a list of three values: the listing (a FileListingPtr or FileListing, or a list of
// storage items or local file URLs dropped from outside the program), the action (Clipboard::CAction)
// and the target folder (a FileItemPtr; anything else stands for the destination pane's current
// folder). Listing, target and route are fixed at construction, on the UI thread: the core step reads
// no view model.
class WorkerBaseFileTransfer final : public WorkerBaseFile {
    Q_OBJECT
    Q_PROPERTY(QChar TransferType READ TransferType NOTIFY transferTypeChanged)
    Q_PROPERTY(QString TransferName READ TransferName NOTIFY transferNameChanged)
    Q_PROPERTY(QString TransferPath READ TransferPath NOTIFY transferPathChanged)
    Q_PROPERTY(QString TransferCount READ TransferCount NOTIFY transferCountChanged)
    Q_PROPERTY(QString TransferSpeed READ TransferSpeed NOTIFY transferSpeedChanged)
    Q_PROPERTY(QString TransferETA READ TransferETA NOTIFY transferETAChanged)
    Q_PROPERTY(Corvane::GUI::Ostrel::Progress *ProgressCurrent READ ProgressCurrent CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::Clipboard::CAction Action READ Action CONSTANT)
    Q_PROPERTY(Platform::Symbol WorkerSymbol READ WorkerSymbol CONSTANT)
public:
    static constexpr int BUFFER_SIZE = 65536;
    // Markers of the path cache: U+0000 before a folder's name, U+FFFF after a folder's key for the
    // entry that follows all of its content.
    static constexpr QChar ISPATH = QChar(u'\0');
    static constexpr QChar DELETE = QChar(u'\xFFFF');
    // Glyphs of the current item's kind, beside the base's file and folder.
    static constexpr QChar TYPE_TEMP = QChar(u'\xE07F');
    static constexpr QChar TYPE_NONE = QChar(u'\xE121');
    // Progress record keys, beside the base's type, name and path.
    static inline const QString ETA = QStringLiteral("ETA");
    static inline const QString ALL_MAX = QStringLiteral("all_max");
    static inline const QString ALL_CUR = QStringLiteral("all_cur");
    static inline const QString ONE_MAX = QStringLiteral("one_max");
    static inline const QString ONE_CUR = QStringLiteral("one_cur");
    static inline const QString SPEED_CUR = QStringLiteral("speed_cur");
    static inline const QString SPEED_AVG = QStringLiteral("speed_avg");
    static inline const QString FILE_COUNT = QStringLiteral("file_count");
    static inline const QString FILE_TOTAL = QStringLiteral("file_total");

    // Raises an argument error ("Parameter has wrong format.", "Parameter has wrong length.", "Input
    // listing is null or empty.", "Input action is NULL.") and creates nothing for a bad parameter.
    WorkerBaseFileTransfer(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

    // The listing items holds, in any of the forms the parameter takes, as a FileListing or a list of
    // dropped values; invalid when it holds none, or an empty one.
    static QVariant listingOf(const QVariant &items);
    // The items of such a listing; dropped storage items and local URLs become local items, anything
    // else is left out.
    static LIB::FileEngine::FileListing itemsOf(const QVariant &listing);
    // Why the items may not go into target at all; empty when they may. There must be a folder; no
    // item may go into itself nor into the folder it is in already; and the folder must take at least
    // one of them. Items compare by address (URI), never by object: one folder shown in two panes is
    // two item objects. It reads addresses and capabilities only, so it answers at once, on any
    // thread, before anything is written: the paste asks it, the drop rules and the transfer itself.
    static QString Refusal(const LIB::FileEngine::FileListing &items, const LIB::FileEngine::FileItemPtr &target);

    QChar TransferType() const { return ttype; }
    QString TransferName() const { return tname; }
    QString TransferPath() const { return tpath; }
    QString TransferCount() const { return tcount; }
    QString TransferSpeed() const { return tspeed; }
    QString TransferETA() const { return teta; }
    Progress *ProgressCurrent() const { return p_cur; }
    Clipboard::CAction Action() const { return action; }
    Platform::Symbol WorkerSymbol() const;
    QString WorkerTitle() const override;
    // The title of a transfer with that action into target: send, move or copy.
    static QString TitleOf(Clipboard::CAction action, const LIB::FileEngine::FileItemPtr &target);

    // The folder the listing goes to, and whether it goes there through a temporary file.
    const LIB::FileEngine::FileItemPtr &Target() const { return target; }
    bool IsTemporary() const { return temporary; }
    // The sources a move left where they were, by their paths below the listing ("Docs/a.txt").
    const QStringList &NotRemoved() const { return not_removed; }
    // Whether the transfer, however it ended, left something new below the target (a folder made, a
    // file committed), and whether a move took a source away: which panes show what is no longer so.
    bool Placed() const { return placed; }
    bool Removed() const { return removed; }

    // The byte counters of a transfer and the time spent reading and writing, in nanoseconds.
    struct Counters {
        qint64 one_cur = 0, one_max = -1, all_cur = 0, all_max = 0;
        qint64 one_ns = 0, all_ns = 0;
        qint64 all_renamed = 0; // of all_cur, the bytes of files moved by a rename: no time was spent on them
    };
    // Counts one chunk of n bytes that took ns nanoseconds into the counters and the record. Speeds
    // and the remaining time are recorded only once the times they divide by are above zero; until
    // then the record keeps what it held.
    static void countChunk(Worker::ProgressData &state, Counters &counters, qint64 n, qint64 ns);

Q_SIGNALS:
    void transferTypeChanged();
    void transferNameChanged();
    void transferPathChanged();
    void transferCountChanged();
    void transferSpeedChanged();
    void transferETAChanged();

protected:
    void OnProgressUpdate(const std::optional<ProgressData> &data) override;
    QCoro::Task<bool> BeforeProcessing() override;
    bool CoreProcessing() override;
    QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) override;

private:
    // One entry of the path cache, in key order: a folder to create, a file to copy, or, after all of
    // a folder's content, the folder to remove (move). Names are kept as they are, never parsed back
    // out of the keys.
    struct Entry {
        enum class Kind { Create, File, Delete };
        Kind kind;
        QString key;           // orders the walk
        QString name;          // the key's last level, markers included (shown)
        QString path;          // full path text of the holding level, markers included (shown)
        QString where;         // path below the listing in plain names ("Docs/a.txt"), for messages
        LIB::FileEngine::FileItemPtr item; // File: source; Delete: source folder; Create: the folder made
        int parent = -1;       // index of the holding folder's create entry, -1 at the top
        int create = -1;       // Delete: index of the folder's create entry
        bool complete = true;  // Create: everything inside was moved and removed
    };
    // The outcome of one file's copy.
    struct Copied {
        bool whole = false;     // reached the end of the source, and committed it
        qint64 bytes = 0;       // bytes of the (last) leg
        qint64 length = -1;     // bytes the source's read stream holds, -1 when it cannot tell
    };

    void setTransferType(QChar value);
    void setTransferName(const QString &value);
    void setTransferPath(const QString &value);
    void setTransferCount(const QString &value);
    void setTransferSpeed(const QString &value);
    void setTransferETA(const QString &value);

    void cacherize(int parent, const QString &relative, const QString &where, const LIB::FileEngine::FileListing &list,
                   QSet<QString> &keys);
    bool walk();
    void createEntry(Entry &entry);
    void fileEntry(Entry &entry);
    void deleteEntry(Entry &entry);
    LIB::FileEngine::FileItemPtr getCachedItem(const Entry &entry) const;
    void notMoved(const Entry &entry);
    // Marks every folder around the entry as keeping something of the source.
    void keepAncestors(const Entry &entry);
    void refuseExisting(const LIB::FileEngine::FileItemPtr &folder, const LIB::FileEngine::FileItemPtr &source);
    Copied TransferFileDirectly(const LIB::FileEngine::FileItemPtr &source, const LIB::FileEngine::FileItemPtr &destination);
    Copied TransferFileTemporary(const LIB::FileEngine::FileItemPtr &source, const LIB::FileEngine::FileItemPtr &destination);
    // A move within one local file system: the source renamed to where destination (not yet made)
    // would be, so it keeps its content and date and nothing is copied; false when a rename cannot
    // take it there (another file system, a source folder that keeps its entries, another kind of
    // item), which leaves the copy to do.
    bool TransferFileByRename(const LIB::FileEngine::FileItemPtr &source, const LIB::FileEngine::FileItemPtr &destination);
    // Starts one leg of a file's copy: its byte count from zero, shown with the glyph type.
    void startLeg(QChar type);
    // Copies the rest of reader into writer, commits the copy when it reached the end uncancelled (and,
    // with sync, makes it durable), else abandons it; then disposes both streams.
    Copied copyLeg(Platform::ByteStream &reader, Platform::ByteStream &writer, bool sync);
    // Copies source into target chunk by chunk; true when the end of the source was reached.
    bool TransferData(Platform::ByteStream &source, Platform::ByteStream &target);
    void itemProgress(const QString &name, const QString &path);
    // Removes a moved source for good when it allows that, and notes that one went; false when it
    // stays, whatever the reason.
    bool removeSource(const LIB::FileEngine::FileItemPtr &item);

    bool temporary = false;
    QVariant listing;
    LIB::FileEngine::FileItemPtr target;
    Clipboard::CAction action = Clipboard::CAction::NONE;
    QChar ttype;
    QString tname, tpath, tcount, tspeed, teta;
    std::vector<Entry> cache;   // in the order found; walked through `order`
    std::vector<int> order;     // indices of `cache` sorted by key, ordinally
    ProgressData state;
    Progress *p_cur;
    QByteArray buffer;
    Counters counters;
    quint32 file_count = 0, file_total = 0;
    QString target_uri;
    // Folder Browsing destinations: the names each folder holds, case-folded, listed once.
    QHash<LIB::FileEngine::FileItem *, QSet<QString>> held;
    QStringList not_removed;
    // Something new below the target: a folder made, a file committed.
    bool placed = false;
    // A source a move took away.
    bool removed = false;
};

} // namespace Corvane::GUI::Ostrel
