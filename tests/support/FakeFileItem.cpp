#include "support/FakeFileItem.h"

namespace TestSupport {

using Corvane::LIB::FileEngine::FileItemPtr;
using Corvane::LIB::FileEngine::ItemInfo;

FakeFileItem::FakeFileItem(ItemInfo info, QString uri) : info(std::move(info)), uri(std::move(uri)) {}

FileItemPtr FakeFileItem::file(const QString &name) {
    return std::make_shared<FakeFileItem>(ItemInfo(false, name));
}

FileItemPtr FakeFileItem::folder(const QString &name) {
    return std::make_shared<FakeFileItem>(ItemInfo(true, name));
}

// Like a device item: the display text when the listing gave one, else the name.
QString FakeFileItem::Text() const {
    return info.text ? *info.text : FileItem::Text();
}

} // namespace TestSupport
