#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace Corvane::LIB::FileEngine {

class FileItem;

// The description of one device-side item, from which the Bluetooth items are made: filled from a
// listing entry, from the Phone Book tree, or copied from any source item for an upload.
class ItemInfo final {
public:
    // Describes a new device item that receives a copy of info; text is absent when it equals the name.
    explicit ItemInfo(const FileItem &info);
    ItemInfo(bool is_path, std::optional<QString> text, std::optional<QString> name, int64_t size, QDateTime date,
             std::optional<QString> perm);
    // No size, the minimum date, no permission text.
    ItemInfo(bool is_path, std::optional<QString> text, std::optional<QString> name);
    ItemInfo(bool is_path, std::optional<QString> name);
    // A folder just created on a device: dated now, in local time with its offset.
    explicit ItemInfo(std::optional<QString> name);

    const bool is_path;
    // Display text when it differs from the name.
    const std::optional<QString> text;
    // The item's name on the device.
    const std::optional<QString> name;
    // Bytes, -1 when unknown.
    const int64_t size;
    // FileItem::MinimumDate() when unknown.
    const QDateTime date;
    const std::optional<QString> perm;
};

} // namespace Corvane::LIB::FileEngine
