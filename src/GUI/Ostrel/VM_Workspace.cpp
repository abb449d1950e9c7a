/*
 * Keeps an ordered list of ambients, shows it to views as a flat list model and stores it as XML.
 * An ambient enters the list through one private step, whether the user adds it or a load reads
 * it, so ownership, row signals and change forwarding are set up in one place. Loading turns the
 * file's text into ambients and sets the loaded flag once nothing in the file can be lost; saving
 * refuses to write until that flag is set. Deleting empties the panes and closes their connections
 * before the row goes and the ambient is destroyed.
 */
#include "GUI/Ostrel/VM_Workspace.h"

#include "GUI/Ostrel/DragDrop.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "Platform/Errors.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/Storage/FileIO.h"
#include "Platform/Storage/StorageFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Corvane::GUI::Ostrel {

using Platform::Storage::StorageFile;

namespace {

QString guidText(const QUuid &uid) { return uid.toString(QUuid::WithoutBraces); }

// A Guid that does not parse counts as absent: the constructors then make a new one.
QUuid parseGuid(const QString &text) { return QUuid::fromString(text.trimmed()); }

// Each known number is matched by its own case instead of being cast, so a number outside these
// two kinds gives nullopt and never becomes an E_Manager value.
std::optional<E_Manager> parseKind(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    switch (value) {
    case int(E_Manager::fmLocal): return E_Manager::fmLocal;
    case int(E_Manager::fmBluetooth): return E_Manager::fmBluetooth;
    default: return std::nullopt;
    }
}

// Writes a complete element, with its text only when there is some (an empty one as <name/>).
void element(QXmlStreamWriter &xml, const QString &tag, const QString &text) {
    xml.writeStartElement(tag);
    // writeCharacters escapes markup, so a name holding < or & reads back unchanged.
    if (!text.isEmpty()) xml.writeCharacters(text);
    xml.writeEndElement();
}

} // namespace

// The QPointer turns null when the application object deletes its child, so a later call makes a
// new workspace instead of returning a dangling pointer.
VM_Workspace *VM_Workspace::Instance() {
    static QPointer<VM_Workspace> inst;
    if (!inst) inst = new VM_Workspace(QCoreApplication::instance());
    return inst;
}

VM_Workspace::VM_Workspace(QObject *parent) : QAbstractListModel(parent) {}

VM_Workspace::~VM_Workspace() = default;

VM_Ambient *VM_Workspace::ambientAt(int index) const { return index >= 0 && index < Count() ? list.at(index) : nullptr; }

void VM_Workspace::append(VM_Ambient *ambient) {
    ambient->setParent(this);
    // The new row's number is the count before the append: with two ambients listed, row 2 is
    // announced. The list may change only between the begin and end calls, or attached views lose
    // step with it.
    beginInsertRows(QModelIndex(), Count(), Count());
    list.append(ambient);
    endInsertRows();
    connect(ambient, &AbsViewModel::PropertyChanged, this, [this, ambient](const QString &name) {
        static const QSet<QString> shown{QStringLiteral("IsSelected"), QStringLiteral("IsAnyWorking"),
                                         QStringLiteral("IsAllWorking")};
        if (!shown.contains(name)) return;
        // The row is looked up at each signal, not captured, because deletions shift it: the
        // ambient at row 2 moves to row 1 once row 0 is deleted.
        const int row = int(list.indexOf(ambient));
        if (row >= 0) Q_EMIT dataChanged(index(row), index(row));
    });
    Q_EMIT countChanged();
}

void VM_Workspace::AddAmbient(E_Manager typeTwo, const std::optional<QString> &name) {
    append(new VM_Ambient(E_Manager::fmLocal, typeTwo, name, QUuid(), QUuid(), QUuid(), this));
}

bool VM_Workspace::DelAmbient(int index) {
    if (Count() <= 1 || index < 0 || index >= Count()) return false;
    VM_Ambient *ambient = list.at(index);
    // A pane whose operation runs is still used by it.
    if (ambient->IsBusy()) return false;
    DragDrop::clearFrom(ambient->Managers());
    for (VM_Manager *pane : ambient->Managers()) {
        // A copy of the shared pointer, taken before the pane is emptied: initConnection releases
        // the pane's own hold, and Connection() would then no longer give the client to dispose.
        const VM_Manager::ConnectionPtr connection = pane->Connection();
        pane->initConnection(nullptr, nullptr);
        // Items held elsewhere (a clipboard) would keep the connection open: close it now, without
        // a DISCONNECT.
        if (connection) Platform::swallow([&] { connection->Dispose(); });
    }
    beginRemoveRows(QModelIndex(), index, index);
    list.removeAt(index);
    endRemoveRows();
    // deleteLater leaves the ambient alive until control returns to the event loop. Disconnecting
    // first keeps its late signals from reaching a model that no longer lists it.
    disconnect(ambient, nullptr, this, nullptr);
    ambient->deleteLater();
    Q_EMIT countChanged();
    return true;
}

// An ambient that is not listed, or null, gives index -1, which the other overload refuses.
bool VM_Workspace::DelAmbient(VM_Ambient *ambient) { return DelAmbient(int(list.indexOf(ambient))); }

VM_Ambient *VM_Workspace::findAmbient(const QUuid &uid) const {
    for (VM_Ambient *ambient : list)
        if (ambient->UID() == uid) return ambient;
    return nullptr;
}

VM_Ambient *VM_Workspace::findAmbient(const QString &uid_string) const {
    const QUuid uid = parseGuid(uid_string);
    // Text that is no Guid parses to the nil Guid and is answered with null here, without a
    // search.
    return uid.isNull() ? nullptr : findAmbient(uid);
}

VM_Manager *VM_Workspace::findManager(const QUuid &uid) const {
    for (VM_Ambient *ambient : list)
        for (VM_Manager *pane : ambient->Managers())
            if (pane->UID() == uid) return pane;
    return nullptr;
}

VM_Manager *VM_Workspace::findManager(const QString &uid_string) const {
    const QUuid uid = parseGuid(uid_string);
    return uid.isNull() ? nullptr : findManager(uid);
}

QString VM_Workspace::filePath() {
    return Platform::Storage::ApplicationData::LocalFolderPath() + QLatin1Char('/') + XML_FILE;
}

// Nothing is awaited, so the load has already finished when the task is returned.
QCoro::Task<> VM_Workspace::loadAsync() {
    load();
    co_return;
}

QCoro::Task<> VM_Workspace::saveAsync() {
    save();
    co_return;
}

void VM_Workspace::load() {
    // Saves stay blocked from here until one of three outcomes: there is no file, its text was
    // read in full, or the file was moved aside. If moving it fails, the flag stays false and save
    // leaves the file alone.
    loaded = false;
    QString path;
    QString text;
    try {
        path = filePath();
        if (!QFileInfo::exists(path)) {
            loaded = true;
            return;
        }
        text = Platform::Storage::FileIO::ReadText(StorageFile::GetFileFromPath(path));
    } catch (...) {
        // Unreadable: keep it from being replaced by a save that would lose what it holds.
        if (!path.isEmpty()) loaded = setAside(path);
        return;
    }
    // An empty file holds nothing to keep.
    if (text.trimmed().isEmpty() || parse(text)) {
        loaded = true;
        return;
    }
    // Ambients read before the damage stay listed. If the third of three is cut off, the first two
    // remain, and the next save writes them to a new file.
    loaded = setAside(path);
}

bool VM_Workspace::parse(const QString &text) {
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != TAG_ROOT) return false;

    // Guids already taken, by the ambients listed before and by those read so far: a repeated one is
    // replaced, so that every ambient and pane can be found by its own.
    QSet<QUuid> used;
    for (VM_Ambient *ambient : list) {
        used.insert(ambient->UID());
        for (VM_Manager *pane : ambient->Managers()) used.insert(pane->UID());
    }
    const auto unique = [&used](QUuid uid) {
        if (uid.isNull()) return uid;
        // A repeated Guid becomes nil, for which the constructor makes a new one. If one-guid and
        // two-guid are equal, the first pane keeps the value and the second gets a fresh one.
        if (used.contains(uid)) return QUuid();
        used.insert(uid);
        return uid;
    };

    while (xml.readNextStartElement()) {
        if (xml.name() != TAG_ITEM) {
            xml.skipCurrentElement();
            continue;
        }
        std::optional<QString> name;
        std::optional<E_Manager> kindOne;
        std::optional<E_Manager> kindTwo;
        QUuid guid, guidOne, guidTwo;
        // Child elements may come in any order, and when one is repeated the last wins. Unknown
        // ones are skipped with all they contain.
        while (xml.readNextStartElement()) {
            const auto tag = xml.name();
            if (tag == TAG_NAME)
                name = xml.readElementText(QXmlStreamReader::SkipChildElements);
            else if (tag == TAG_GUID)
                guid = parseGuid(xml.readElementText(QXmlStreamReader::SkipChildElements));
            else if (tag == TAG_ONEG)
                guidOne = parseGuid(xml.readElementText(QXmlStreamReader::SkipChildElements));
            else if (tag == TAG_TWOG)
                guidTwo = parseGuid(xml.readElementText(QXmlStreamReader::SkipChildElements));
            else if (tag == TAG_ONET)
                kindOne = parseKind(xml.readElementText(QXmlStreamReader::SkipChildElements));
            else if (tag == TAG_TWOT)
                kindTwo = parseKind(xml.readElementText(QXmlStreamReader::SkipChildElements));
            else
                xml.skipCurrentElement();
        }
        // Cut off inside the ambient: it is not taken.
        if (xml.hasError()) break;
        // A missing kind, or one this program does not know, drops the ambient.
        if (!kindOne || !kindTwo) continue;
        // An empty name element counts the same as a missing one: the ambient has no name.
        if (name && name->isEmpty()) name.reset();
        guid = unique(guid);
        guidOne = unique(guidOne);
        guidTwo = unique(guidTwo);
        auto *ambient = new VM_Ambient(*kindOne, *kindTwo, name, guid, guidOne, guidTwo, this);
        // Guids the constructor made itself join the set too, so an ambient read later cannot take
        // the same one.
        used.insert(ambient->UID());
        for (VM_Manager *pane : ambient->Managers()) used.insert(pane->UID());
        append(ambient);
    }
    // Whatever follows the root element is read too: a document that goes wrong after it is damaged.
    while (!xml.atEnd() && !xml.hasError()) xml.readNext();
    // An ambient dropped for its kind does not make the result false; only an XML error does.
    return !xml.hasError();
}

bool VM_Workspace::setAside(const QString &path) {
    try {
        Platform::Storage::FileIO::SetAside(StorageFile::GetFileFromPath(path), BAD_MARK);
        return true;
    } catch (...) {
        return false;
    }
}

QString VM_Workspace::workspaceText() const {
    // The declaration names the encoding the file is stored in.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    // The writer appends to the string, so the declaration already in it stays in front.
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(false);
    xml.writeStartElement(TAG_ROOT);
    for (VM_Ambient *ambient : list) {
        xml.writeStartElement(TAG_ITEM);
        element(xml, TAG_NAME, ambient->AmbientNameText());
        element(xml, TAG_GUID, guidText(ambient->UID()));
        // Kinds are stored as the enumerators' numbers and read back by parseKind. Renumbering
        // E_Manager would change what existing files mean.
        element(xml, TAG_ONET, QString::number(int(ambient->One()->Type())));
        element(xml, TAG_TWOT, QString::number(int(ambient->Two()->Type())));
        element(xml, TAG_ONEG, guidText(ambient->One()->UID()));
        element(xml, TAG_TWOG, guidText(ambient->Two()->UID()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return text;
}

bool VM_Workspace::save() {
    // Before a load the list may be empty, and writing it would replace the stored ambients with
    // nothing.
    if (!loaded) return false;
    try {
        // Written aside and renamed into place: a failure leaves the old file as it was.
        Platform::Storage::FileIO::WriteText(Platform::Storage::ApplicationData::LocalFolder(), XML_FILE, workspaceText());
        return true;
    } catch (...) {
        return false;
    }
}

// Rows have no children, so a valid parent has none to count.
int VM_Workspace::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Count(); }

QVariant VM_Workspace::data(const QModelIndex &index, int role) const {
    // Rejects an index from another model or past the end, which keeps the list access below in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    VM_Ambient *ambient = list.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole: return ambient->AmbientText();
    case AmbientRole: return QVariant::fromValue(ambient);
    case SelectedRole: return ambient->IsSelected();
    case AnyWorkingRole: return ambient->IsAnyWorking();
    case AllWorkingRole: return ambient->IsAllWorking();
    default: return {};
    }
}

QHash<int, QByteArray> VM_Workspace::roleNames() const {
    // QML delegates reach a row's values by these names, so renaming one breaks the views that use
    // it. The map replaces the base class's names instead of extending them.
    return {{AmbientRole, "ambient"},
            {TextRole, "text"},
            {SelectedRole, "selected"},
            {AnyWorkingRole, "anyWorking"},
            {AllWorkingRole, "allWorking"}};
}

} // namespace Corvane::GUI::Ostrel
