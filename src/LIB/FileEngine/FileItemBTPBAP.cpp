/*
 * Presents phone books as a tree of virtual names and translates them to the device's own names
 * through TABLE. GetListing and openForRead decide what an item is from the depth of path, its
 * holder, so items must be created with the right holder. The root and the repositories are listed
 * from fixed arrays; a category listing or a vCard read first goes through navigateTo, which looks
 * up the real folder. The base class's Exists reaches the same navigateTo and openForRead.
 */
#include "LIB/FileEngine/FileItemBTPBAP.h"

#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/ListingParserVCard.h"
#include "Platform/Errors.h"
#include "Platform/SharedByteStream.h"

namespace Corvane::LIB::FileEngine {

using Extension::StringEx;

namespace {
QString virtualName(const char16_t *key) {
    return StringEx::VIRTUAL_CHR + QString::fromUtf16(key);
}
} // namespace

const QString FileItemBTPBAP::ROOT_NAME_IMEM = virtualName(u"btpbap_imem");
const QString FileItemBTPBAP::ROOT_NAME_SIM1 = virtualName(u"btpbap_sim1");
const QString FileItemBTPBAP::ROOT_NAME_SIM2 = virtualName(u"btpbap_sim2");
const QString FileItemBTPBAP::ROOT_REAL_IMEM = QStringLiteral("telecom");
const QString FileItemBTPBAP::ROOT_REAL_SIM1 = QStringLiteral("SIM1/telecom");
const QString FileItemBTPBAP::ROOT_REAL_SIM2 = QStringLiteral("SIM2/telecom");
const QString FileItemBTPBAP::PATH_NAME_PB = virtualName(u"btpbap_pb");
const QString FileItemBTPBAP::PATH_NAME_ICH = virtualName(u"btpbap_ich");
const QString FileItemBTPBAP::PATH_NAME_OCH = virtualName(u"btpbap_och");
const QString FileItemBTPBAP::PATH_NAME_MCH = virtualName(u"btpbap_mch");
const QString FileItemBTPBAP::PATH_NAME_CCH = virtualName(u"btpbap_cch");
const QString FileItemBTPBAP::PATH_REAL_PB = QStringLiteral("pb");
const QString FileItemBTPBAP::PATH_REAL_ICH = QStringLiteral("ich");
const QString FileItemBTPBAP::PATH_REAL_OCH = QStringLiteral("och");
const QString FileItemBTPBAP::PATH_REAL_MCH = QStringLiteral("mch");
const QString FileItemBTPBAP::PATH_REAL_CCH = QStringLiteral("cch");
// Added at the end of a category's virtual name, so the file's name keeps the leading VIRTUAL_CHR.
const QString FileItemBTPBAP::PATH_FILE_ALL = QStringLiteral("_all");

// Objects in one source file are initialised in the order they are defined, so these arrays must
// stay below the strings they copy.
const std::array<QString, 3> FileItemBTPBAP::ROOT_NAMES = {ROOT_NAME_IMEM, ROOT_NAME_SIM1, ROOT_NAME_SIM2};
const std::array<QString, 3> FileItemBTPBAP::ROOT_REALS = {ROOT_REAL_IMEM, ROOT_REAL_SIM1, ROOT_REAL_SIM2};
// PATH_NAMES and PATH_REALS are paired by index in TABLE, as are the two root arrays: reorder or
// extend both of a pair together. The order of the names is also the order shown in listings.
const std::array<QString, 5> FileItemBTPBAP::PATH_NAMES = {PATH_NAME_PB, PATH_NAME_ICH, PATH_NAME_OCH, PATH_NAME_MCH,
                                                           PATH_NAME_CCH};
const std::array<QString, 5> FileItemBTPBAP::PATH_REALS = {PATH_REAL_PB, PATH_REAL_ICH, PATH_REAL_OCH, PATH_REAL_MCH,
                                                           PATH_REAL_CCH};

// Holds 38 entries: 5 bare categories, then for each of 3 repositories the repository itself and 5
// categories as both folder and whole-book file, 5 + 3 * (1 + 5 * 2). GetListing uses the bare
// categories, navigateTo the folder paths and openForRead the whole-book paths.
const QHash<QString, QString> &FileItemBTPBAP::TABLE() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](const QString &key, const QString &value) {
            // QHash::insert would silently replace the earlier value, so a repeated key is refused
            // instead.
            if (t.contains(key))
                throw Platform::ArgumentException(QStringLiteral("An item with the same key has already been added."));
            t.insert(key, value);
        };
        for (size_t j = 0; j < PATH_NAMES.size(); ++j)
            add(PATH_NAMES[j], PATH_REALS[j]);
        for (size_t i = 0; i < ROOT_NAMES.size(); ++i) {
            add(ROOT_NAMES[i], ROOT_REALS[i]);
            for (size_t j = 0; j < PATH_NAMES.size(); ++j) {
                // The key must match the text form of an item's Path exactly, since lookups use
                // that text. For example, ROOT_NAME_SIM1 joined with PATH_NAME_MCH leads to
                // SIM1/telecom joined with mch.
                const QString key = Path(ROOT_NAMES[i]) + Path(PATH_NAMES[j]);
                const QString value = Path(ROOT_REALS[i]) + Path(PATH_REALS[j]);
                // A category's whole book is a phone-book object beside its folder.
                add(key + PATH_FILE_ALL, value + ListingParserVCard::EXTENSION);
                add(key, value);
            }
        }
        return t;
    }();
    return table;
}

QString FileItemBTPBAP::InternalName() const {
    return QStringLiteral("btpbap");
}

FileItemPtr FileItemBTPBAP::createFileItem(const ItemInfo &info, const Path &path) const {
    return std::make_shared<FileItemBTPBAP>(conn, info, path);
}

FileItemPtr FileItemBTPBAP::fixedItem(bool is_path, const QString &name, const Path &holder) const {
    return createFileItem(ItemInfo(is_path, name), holder);
}

bool FileItemBTPBAP::CanRename() const {
    return StringEx::isVirtual(Name());
}

bool FileItemBTPBAP::navigateTo(const Platform::CancellationToken &canc, const std::optional<Path> &path) {
    // The root has no entry in TABLE and goes to the client untranslated. This test must also
    // catch an absent path, because path is dereferenced right after it.
    if (Path::isRoot(path))
        return conn->gotoFolder(canc, path);
    const auto found = TABLE().constFind(*path);
    if (found == TABLE().cend())
        return false;
    return conn->gotoFolder(canc, Path(*found));
}

FileListingPtr FileItemBTPBAP::GetListing(const Platform::CancellationToken &canc) {
    if (!IsPath())
        return nullptr;
    if (IsRoot()) {
        auto listing = std::make_shared<FileListing>();
        // The empty holder is what makes path->IsRoot() true for these items, and so lets their
        // own GetListing recognise them as repositories.
        for (const QString &name : ROOT_NAMES)
            listing->append(fixedItem(true, name, Path()));
        return listing;
    }
    const QString name = Name();
    if (path->IsRoot() && TABLE().contains(name)) {
        // A repository shows every category, whether or not the device has that repository at all.
        auto listing = std::make_shared<FileListing>();
        const Path holder(name);
        for (const QString &category : PATH_NAMES) {
            listing->append(fixedItem(true, category, holder));
            listing->append(fixedItem(false, category + PATH_FILE_ALL, holder));
        }
        return listing;
    }
    // path is the holder, so one level means that this folder sits directly in a repository.
    if (path->LevelCount() != 1)
        return nullptr;
    // A category folder: its listing is pulled from inside its repository.
    if (!navigateTo(canc, path))
        return nullptr;
    const Path dst = DestinationPath();
    // Catches a cancellation that came in during the move, before the listing is requested.
    if (canc.IsCancellationRequested())
        return nullptr;
    // The client now stands in the repository, so the request needs just the category's own name,
    // such as mch for PATH_NAME_MCH. The bare category keys exist for this lookup.
    const auto category = TABLE().constFind(name);
    if (category == TABLE().cend())
        return nullptr;
    // dst, the repository plus the category, is handed on as the entries' location; openForRead
    // relies on those two levels to tell a vCard from a whole-book file.
    return readListing(conn->getVCardListing(canc, *category), [&](Platform::ByteStream &stream) {
        return ListingParserVCard::parseListing(canc, *this, dst, stream);
    });
}

std::unique_ptr<Platform::ByteStream> FileItemBTPBAP::openForRead(const Platform::CancellationToken &canc) {
    if (IsPath() || canc.IsCancellationRequested())
        return nullptr;
    // Counts the holder's levels without the file's own name: a vCard in a SIM1 category has 2, a
    // whole-book file in SIM1 has 1. Other depths give null.
    const int levels = path->LevelCount();
    if (levels == 2) {
        // A vCard entry, pulled by its handle from inside its category folder.
        if (!navigateTo(canc, path) || canc.IsCancellationRequested())
            return nullptr;
        return Platform::SharedByteStream::own(conn->openVCardForRead(canc, info->name));
    }
    if (levels == 1) {
        // A whole-book file: its repository name is absolute, so no move comes first.
        const auto book = TABLE().constFind(DestinationPath());
        if (book == TABLE().cend())
            return nullptr;
        return Platform::SharedByteStream::own(conn->openPhonebookForRead(canc, *book));
    }
    return nullptr;
}

} // namespace Corvane::LIB::FileEngine
