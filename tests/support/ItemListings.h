#pragma once

#include "LIB/FileEngine/FileListing.h"
#include "Platform/CancellationToken.h"

#include <QStringList>

namespace TestSupport {

// Helpers of tests that look into listings of file items.

// The Name of every item, in listing order.
inline QStringList namesOf(const Corvane::LIB::FileEngine::FileListingPtr &listing) {
    QStringList names;
    for (const Corvane::LIB::FileEngine::FileItemPtr &item : *listing)
        names.append(item->Name());
    return names;
}

// The first item of the listing named name, or null (also for a null listing).
inline Corvane::LIB::FileEngine::FileItemPtr childNamed(const Corvane::LIB::FileEngine::FileListingPtr &listing,
                                                        const QString &name) {
    if (listing)
        for (const Corvane::LIB::FileEngine::FileItemPtr &item : *listing)
            if (item->Name() == name)
                return item;
    return nullptr;
}

// A token whose cancellation was requested already.
inline Platform::CancellationToken cancelledToken() {
    Platform::CancellationTokenSource source;
    source.Cancel();
    return source.Token();
}

} // namespace TestSupport
