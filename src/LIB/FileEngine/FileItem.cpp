#include "LIB/FileEngine/FileItem.h"

#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/FileTypeManager.h"

#include <QTimeZone>

namespace Corvane::LIB::FileEngine {

namespace {
using ::Corvane::LIB::Extension::StringEx;
const QString PATH_ICON = QStringLiteral("path");
const QString NONE_ICON = QStringLiteral("none");
} // namespace

FileItem::~FileItem() = default;

QDateTime FileItem::MinimumDate() {
    // Every listing entry starts from it: built once.
    static const QDateTime minimum(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return minimum;
}

std::any FileItem::SystemItem() const {
    return {};
}

QString FileItem::Text() const {
    return StringEx::getVirtual(Name(), std::nullopt);
}

QString FileItem::Icon() const {
    if (IsPath())
        return PATH_ICON;
    if (IsFile())
        return FileType().value_or(NONE_ICON);
    return NONE_ICON;
}

bool FileItem::CanCreateFrom(const FileItem &info) const {
    return IsPath() && (info.IsPath() ? CanCreateFolder() : CanCreateFile());
}

bool FileItem::Rename(const Platform::CancellationToken &, const QString &name) {
    const QString own = Name();
    if (!StringEx::isVirtual(own))
        return false;
    // A virtual name is only ever renamed on display; the source keeps its name.
    StringEx::setVirtual(own, name);
    return true;
}

std::optional<QString> FileItem::Extension() const {
    if (IsPath())
        return std::nullopt;
    const QString text = Text();
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    // QString::toLower follows the Unicode case tables, never the current locale: under a Turkish
    // locale "GIF" still becomes "gif".
    return text.mid(dot + 1).toLower();
}

std::optional<QString> FileItem::FileType() const {
    if (IsPath())
        return FileTypeManager::lookup(std::nullopt);
    return FileTypeManager::lookup(Extension());
}

bool FileItem::IsFile() const {
    return !IsPath();
}

} // namespace Corvane::LIB::FileEngine
