#include "support/ListingFixture.h"

#include "support/FakeFileItem.h"

#include <QFile>

namespace TestSupport {

using namespace Corvane::LIB::FileEngine;

QByteArray ListingFixture::load(const QString &name) {
    const QString path = qEnvironmentVariable("OSTREL_SOURCE_DIR") + QStringLiteral("/tests/LIB/FileEngine/listings/") + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open listing fixture %s", qPrintable(path));
    return file.readAll();
}

QByteArray ListingFixture::generatedFolderListing(int count) {
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
                     "<folder-listing version=\"1.0\">\n<parent-folder/>\n";
    doc.reserve(doc.size() + qsizetype(count) * 96);
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i % 10 == 0)
            doc += "<folder name=\"folder " + n + "\" modified=\"20160131T235959Z\" user-perm=\"RW\"/>\n";
        else
            doc += "<file name=\"file " + n + ".jpg\" size=\"" + QByteArray::number(qint64(i) * 977) +
                   "\" modified=\"20160131T235959Z\" user-perm=\"RW\"/>\n";
    }
    doc += "</folder-listing>\n";
    return doc;
}

ListingReader::ItemFactory ListingFixture::factory() {
    return [](const ItemInfo &info, const Corvane::LIB::Path &path) -> FileItemPtr {
        return std::make_shared<FakeFileItem>(info, path.ToString());
    };
}

const ItemInfo &ListingFixture::infoOf(const FileItemPtr &item) {
    return static_cast<const FakeFileItem &>(*item).info;
}

} // namespace TestSupport
