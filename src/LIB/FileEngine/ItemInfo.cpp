/*
 * Builds the description of a device item. The shorter constructors delegate, directly or in
 * steps, to the six-argument one, which alone initialises the members; these are const, so a
 * description cannot change once made.
 */
#include "LIB/FileEngine/ItemInfo.h"

#include "LIB/FileEngine/FileItem.h"

namespace Corvane::LIB::FileEngine {

namespace {

std::optional<QString> textUnlessName(const FileItem &info) {
    QString text = info.Text();
    if (text == info.Name())
        return std::nullopt;
    return text;
}

// Keeps the instant but replaces the time zone by its present offset: 14:00 where local time is
// two hours ahead of UTC stays 14:00, now marked +02:00.
QDateTime localNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return now.toOffsetFromUtc(now.offsetFromUtc());
}

} // namespace

ItemInfo::ItemInfo(const FileItem &info)
    : ItemInfo(info.IsPath(), textUnlessName(info), info.Name(), info.Size(), info.Modified(), info.Attrib()) {}

ItemInfo::ItemInfo(bool is_path, std::optional<QString> text, std::optional<QString> name, int64_t size,
                   QDateTime date, std::optional<QString> perm)
    : is_path(is_path), text(std::move(text)), name(std::move(name)), size(size), date(std::move(date)),
      perm(std::move(perm)) {}

ItemInfo::ItemInfo(bool is_path, std::optional<QString> text, std::optional<QString> name)
    : ItemInfo(is_path, std::move(text), std::move(name), -1, FileItem::MinimumDate(), std::nullopt) {}

ItemInfo::ItemInfo(bool is_path, std::optional<QString> name)
    : ItemInfo(is_path, std::nullopt, std::move(name)) {}

ItemInfo::ItemInfo(std::optional<QString> name)
    : ItemInfo(true, std::nullopt, std::move(name), -1, localNow(), std::nullopt) {}

} // namespace Corvane::LIB::FileEngine
