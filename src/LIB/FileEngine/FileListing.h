#pragma once

#include "LIB/FileEngine/FileItem.h"

#include <QList>

#include <initializer_list>
#include <ranges>

namespace Corvane::LIB::FileEngine {

// The ordered list of items that listings, clipboards, drag payloads and operations pass around. Items
// are compared by identity (shared_ptr equality), so indexOf, contains and removeOne find the very object.
// Listings are shared as FileListingPtr; one thread uses a listing at a time.
class FileListing : public QList<FileItemPtr> {
public:
    FileListing() = default;
    FileListing(std::initializer_list<FileItemPtr> items) : QList<FileItemPtr>(items) {}
    // The items of a sequence in its order, absent entries included.
    template <std::ranges::input_range Sequence>
    explicit FileListing(const Sequence &items) : QList<FileItemPtr>(std::ranges::begin(items), std::ranges::end(items)) {}
};

} // namespace Corvane::LIB::FileEngine

// Listings travel in QVariants as command and operation parameters.
Q_DECLARE_METATYPE(Corvane::LIB::FileEngine::FileListingPtr)
