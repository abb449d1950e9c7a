/*
 * Answers an item's property queries from the description and holding folder stored at
 * construction, and derives from them what a transfer needs. DestinationPath turns an item into
 * the folder its children live in; CreateFile passes that path to the concrete class's
 * createFileItem, so nested items build up their location step by step. obtainTransferInfo then
 * supplies the name and length for moving the object. The root, having neither stored part, takes
 * its name and icon from InternalName instead.
 */
#include "LIB/FileEngine/BaseFileItemBT.h"

#include "LIB/Bluetooth/Client/BTFTPClient.h"
#include "LIB/Bluetooth/Client/BTOPPClient.h"
#include "LIB/Bluetooth/Client/BTPBAPClient.h"
#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/ListingReader.h"
#include "Platform/Errors.h"

#include <limits>

namespace Corvane::LIB::FileEngine {

namespace {

// Makes the root's name a virtual string: for "btftp" it is U+0000 followed by "fsys_btftp", which
// StringEx can resolve to display text.
const QString ROOT_PREFIX = QString(Extension::StringEx::VIRTUAL_CHR) + QStringLiteral("fsys_");
const QString URI_SCHEME_END = QStringLiteral("://");

template <typename T>
std::shared_ptr<T> checked(std::shared_ptr<T> conn) {
    // Checked while the members are initialized, because conn is const and later methods
    // dereference it without a test.
    if (!conn)
        throw Platform::ArgumentNullException(QStringLiteral("conn"));
    return conn;
}

} // namespace

template <typename T>
BaseFileItemBT<T>::BaseFileItemBT(std::shared_ptr<T> conn) : conn(checked(std::move(conn))) {}

template <typename T>
BaseFileItemBT<T>::BaseFileItemBT(std::shared_ptr<T> conn, ItemInfo info, Path path)
    : conn(checked(std::move(conn))), info(std::move(info)), path(std::move(path)) {}

template <typename T>
bool BaseFileItemBT<T>::IsRoot() const {
    return !info && !path;
}

template <typename T>
QString BaseFileItemBT<T>::Name() const {
    if (IsRoot())
        return ROOT_PREFIX + InternalName();
    // Every item but the root has its description.
    return info->name.value_or(QString());
}

template <typename T>
QString BaseFileItemBT<T>::Text() const {
    // An absent or empty display text falls through to the base class's text.
    if (info && info->text && !info->text->isEmpty())
        return *info->text;
    return FileItem::Text();
}

template <typename T>
QString BaseFileItemBT<T>::URI() const {
    const Platform::StreamSocket &socket = *conn->socket();
    return InternalName() + URI_SCHEME_END + socket.RemoteHostName() + u':' + socket.RemoteServiceName() +
           DestinationPath().FullPath();
}

template <typename T>
QString BaseFileItemBT<T>::Icon() const {
    return IsRoot() ? InternalName() : FileItem::Icon();
}

template <typename T>
bool BaseFileItemBT<T>::IsPath() const {
    return info ? info->is_path : IsRoot();
}

template <typename T>
QDateTime BaseFileItemBT<T>::Modified() const {
    return info ? info->date : MinimumDate();
}

template <typename T>
int64_t BaseFileItemBT<T>::Size() const {
    // The root reports -1, which obtainTransferInfo leaves unannounced through its test for a
    // positive size.
    return info ? info->size : -1;
}

template <typename T>
std::optional<QString> BaseFileItemBT<T>::Attrib() const {
    return info ? info->perm : std::nullopt;
}

template <typename T>
FileItemPtr BaseFileItemBT<T>::CreateFile(const Platform::CancellationToken &, const FileItemPtr &source) {
    // A null result means no item could be made: there is no source, this item is not a folder, or
    // the name is refused below.
    if (!source || !IsPath())
        return nullptr;
    // Built before the name checks so that they see the Text() and Name() the concrete class
    // really gives, not those of the source.
    FileItemPtr item = createFileItem(ItemInfo(*source), DestinationPath());
    // The new object is written under its display text, and a folder's name becomes part of the path of
    // everything inside it: neither may reach out of this folder or name more than one level.
    if (!ListingReader::isAcceptableName(item->Text()) || (item->IsPath() && !ListingReader::isAcceptableName(item->Name())))
        return nullptr;
    return item;
}

template <typename T>
Path BaseFileItemBT<T>::DestinationPath() const {
    const Path holder(path);
    // The root's Name() is a virtual string rather than a folder on the device, so it must not be
    // joined to the path. For an item "b" held in "a" the result is "b" inside "a".
    if (IsRoot())
        return holder;
    return holder + Path(Name());
}

template <typename T>
Bluetooth::Client::TransferInfo BaseFileItemBT<T>::obtainTransferInfo(bool write) const {
    Bluetooth::Client::TransferInfo transfer;
    // A size of 4294967295 is still announced, while 4294967296 leaves len unset.
    const int64_t size = Size();
    // A Length header holds 32 bits: a larger object goes unannounced rather than with a wrong length.
    if (size > 0 && size <= int64_t(std::numeric_limits<uint32_t>::max()))
        transfer.len = uint64_t(size);
    transfer.name = write ? Text() : Name();
    return transfer;
}

// The member templates are defined in this source file, so each client type needs its
// instantiation here; using the class with another client would otherwise fail to link.
template class BaseFileItemBT<Bluetooth::Client::BTFTPClient>;
template class BaseFileItemBT<Bluetooth::Client::BTPBAPClient>;
template class BaseFileItemBT<Bluetooth::Client::BTOPPClient>;

} // namespace Corvane::LIB::FileEngine
