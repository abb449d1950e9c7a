#pragma once

#include "LIB/Bluetooth/Client/BTPBAPClient.h"
#include "LIB/FileEngine/BaseNavFileItemBT.h"

#include <QHash>

#include <array>

namespace Corvane::LIB::FileEngine {

// A device's phone books and call histories over Phone Book Access, as a fixed read-only tree: the
// root holds the internal memory and the two SIM repositories; each repository holds five category
// folders (phone book, incoming, outgoing, missed and all calls), each followed by its whole-book
// file; a category folder lists the device's vCards of that category. The tree's upper two levels
// are answered from the tables below, without asking the device.
class FileItemBTPBAP final : public BaseNavFileItemBT<Bluetooth::Client::BTPBAPClient> {
public:
    using BaseNavFileItemBT::BaseNavFileItemBT;

    QString InternalName() const override;
    FileItemPtr createFileItem(const ItemInfo &info, const Path &path) const override;

    bool CanCreateFolder() const override { return false; }
    bool CanCreateFile() const override { return false; }
    bool CanDelete() const override { return false; }
    // Every fixed item has a virtual name, which may get a display override; the vCards have not.
    bool CanRename() const override;

    FileListingPtr GetListing(const Platform::CancellationToken &canc) override;
    FileItemPtr CreateFolder(const Platform::CancellationToken &, const std::optional<QString> &,
                             const std::any &) override {
        return nullptr;
    }
    // Nothing is written to a phone book.
    FileItemPtr CreateFile(const Platform::CancellationToken &, const FileItemPtr &) override { return nullptr; }
    bool Delete(const Platform::CancellationToken &) override { return false; }
    // A vCard entry pulled by its handle, or a whole-book file pulled by its repository name.
    std::unique_ptr<Platform::ByteStream> openForRead(const Platform::CancellationToken &canc) override;
    std::unique_ptr<Platform::ByteStream> openToWrite(const Platform::CancellationToken &) override { return nullptr; }

    // The root moves the client to the device root; a path of the tree to its repository folder;
    // any other path gives false without a request.
    bool navigateTo(const Platform::CancellationToken &canc, const std::optional<Path> &path) override;

private:
    static const QString ROOT_NAME_IMEM, ROOT_NAME_SIM1, ROOT_NAME_SIM2;
    static const QString ROOT_REAL_IMEM, ROOT_REAL_SIM1, ROOT_REAL_SIM2;
    static const QString PATH_NAME_PB, PATH_NAME_ICH, PATH_NAME_OCH, PATH_NAME_MCH, PATH_NAME_CCH;
    static const QString PATH_REAL_PB, PATH_REAL_ICH, PATH_REAL_OCH, PATH_REAL_MCH, PATH_REAL_CCH;
    static const QString PATH_FILE_ALL;
    static const std::array<QString, 3> ROOT_NAMES, ROOT_REALS;
    static const std::array<QString, 5> PATH_NAMES, PATH_REALS;
    // Virtual item path -> repository path sent to the device (ordinal keys); built once, at first use.
    static const QHash<QString, QString> &TABLE();

    // A fixed item of the tree (no device traffic to make it).
    FileItemPtr fixedItem(bool is_path, const QString &name, const Path &holder) const;
};

} // namespace Corvane::LIB::FileEngine
