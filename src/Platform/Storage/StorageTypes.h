#pragma once

#include <cstdint>
#include <QDateTime>

namespace Platform::Storage {

// What CreateFile / CreateFolder do when the name is taken.
enum class CreationCollisionOption {
    GenerateUniqueName = 0, // "name (2).ext", "name (3).ext" ... the first free one
    ReplaceExisting = 1,    // an existing file is replaced at once (atomically, by rename)
    FailIfExists = 2,       // raise; the existing item is never touched
};

enum class FileAccessMode { Read = 0, ReadWrite = 1 };

// Default moves the item into the freedesktop trash, or deletes it for good where no trash can
// be had; PermanentDelete never uses the trash.
enum class StorageDeleteOption { Default = 0, PermanentDelete = 1 };

enum FileAttributes : uint32_t { Normal = 0, ReadOnly = 1, Directory = 16 };

enum class FolderDepth { Shallow = 0, Deep = 1 };

enum class CommonFileQuery { DefaultQuery = 0, OrderByName = 1 };

struct QueryOptions {
    Platform::Storage::FolderDepth FolderDepth = Platform::Storage::FolderDepth::Shallow;
};

struct BasicProperties {
    uint64_t Size = 0;      // regular files only; 0 for folders and other items
    QDateTime DateModified; // UTC: turning every listed date into local time would cost more than the listing
};

} // namespace Platform::Storage
