/*
 * Answers OBEX folder browsing requests from a directory on disk. The base class supplies the
 * current folder, which currentDir() resolves against the root, and the object handlers look names
 * up there. Get, put and delete check a client's name with isSafeName before joining it to a path.
 * commitPut has no checks of its own, so acceptPut must have approved the name first.
 */
#include "support/FolderBrowsingMode.h"

#include <QDateTime>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace TestSupport {

// m_temp is declared before m_root and so is initialised first; swapping the members would read
// the path from an unset pointer.
FolderBrowsingMode::FolderBrowsingMode()
    : ObexServiceMode(ObexWire::target(TargetHex)), m_temp(std::make_unique<QTemporaryDir>()),
      m_root(m_temp->path()) {}

FolderBrowsingMode::FolderBrowsingMode(const QString &rootPath)
    : ObexServiceMode(ObexWire::target(TargetHex)), m_root(rootPath) {}

QDir FolderBrowsingMode::currentDir() const {
    const QString current = currentFolder();
    return QDir(current.isEmpty() ? m_root.path() : m_root.filePath(current));
}

// The target is relative to the root, not to the current folder.
quint8 FolderBrowsingMode::enterFolder(const QString &target, quint8 flags) {
    const QFileInfo folder(m_root.filePath(target));
    // Tested before exists(), which is false for a dangling link and would send it on to mkdir.
    if (folder.isSymLink())
        return Obex::Forbidden; // never followed out of the served tree
    // With flags 0x00 a missing folder is created, with 0x02 it is refused. mkdir makes one level
    // only, so a missing parent ends in InternalServerError.
    if (!folder.exists())
        return (flags & 0x02) ? Obex::NotFound : m_root.mkdir(target) ? Obex::Success : Obex::InternalServerError;
    return folder.isDir() ? Obex::Success : Obex::Forbidden;
}

QByteArray FolderBrowsingMode::folderListing(const QDir &folder, bool atRoot) {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeDTD(QStringLiteral("<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">"));
    writer.writeStartElement(QStringLiteral("folder-listing"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    if (!atRoot)
        writer.writeEmptyElement(QStringLiteral("parent-folder"));
    // Removing an entry takes write permission on its folder, not on the entry, so one answer
    // serves the whole listing: a read-only file in a writable folder gets "RD".
    const bool deletable = QFileInfo(folder.path()).isWritable();
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                                       QDir::System, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue; // nothing outside the served tree is shown
        writer.writeEmptyElement(entry.isDir() ? QStringLiteral("folder") : QStringLiteral("file"));
        writer.writeAttribute(QStringLiteral("name"), entry.fileName());
        if (!entry.isDir())
            writer.writeAttribute(QStringLiteral("size"), QString::number(entry.size()));
        // Converted to UTC because the format ends in a literal Z, as in 20160131T235959Z.
        writer.writeAttribute(QStringLiteral("modified"),
                              entry.lastModified().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
        QString perm;
        if (entry.isReadable())
            perm += QLatin1Char('R');
        if (entry.isWritable())
            perm += QLatin1Char('W');
        if (deletable)
            perm += QLatin1Char('D');
        writer.writeAttribute(QStringLiteral("user-perm"), perm);
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

ObexObject FolderBrowsingMode::getObject(const ObexRequest &request) {
    const std::optional<QString> name = request.packet.name();
    const std::optional<QString> type = request.packet.type();
    // A missing type never equals the string, so such a request is treated as a file read.
    if (type == QLatin1String("x-obex/folder-listing")) {
        if (!name || name->isEmpty())
            return {0, folderListing(currentDir(), currentFolder().isEmpty()), {}};
        if (!isSafeName(*name))
            return ObexObject::refuse(Obex::Forbidden);
        const QFileInfo folder(currentDir().filePath(*name));
        if (!folder.isDir() || folder.isSymLink())
            return ObexObject::refuse(Obex::NotFound);
        // A named child is never the root, so its listing always has the parent-folder element.
        return {0, folderListing(QDir(folder.filePath()), false), {}};
    }
    if (!name || name->isEmpty())
        return ObexObject::refuse(Obex::BadRequest);
    if (!isSafeName(*name))
        return ObexObject::refuse(Obex::Forbidden);
    const QFileInfo info(currentDir().filePath(*name));
    // exists() follows links: a dangling link is NotFound here, while a link to an existing target
    // passes and is Forbidden below.
    if (!info.exists())
        return ObexObject::refuse(Obex::NotFound);
    if (!info.isFile() || info.isSymLink())
        return ObexObject::refuse(Obex::Forbidden);
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return ObexObject::refuse(Obex::Forbidden);
    const QByteArray data = file.readAll();
    return {0, data, {ObexHeader::u32(Obex::Length, quint32(data.size()))}};
}

quint8 FolderBrowsingMode::acceptPut(const ObexIncoming &incoming) {
    if (incoming.name.isEmpty())
        return Obex::BadRequest;
    if (!isSafeName(incoming.name))
        return Obex::Forbidden;
    const QFileInfo target(currentDir().filePath(incoming.name));
    // An existing plain file is accepted, so a PUT may replace it.
    return target.isDir() || target.isSymLink() ? Obex::Forbidden : Obex::Success;
}

quint8 FolderBrowsingMode::commitPut(const ObexIncoming &incoming) {
    return writeFile(currentDir(), incoming.name, incoming.data);
}

quint8 FolderBrowsingMode::deleteObject(const QString &name) {
    if (!isSafeName(name))
        return Obex::Forbidden;
    const QFileInfo target(currentDir().filePath(name));
    // The link test keeps a dangling link deletable, although exists() is false for it.
    if (!target.exists() && !target.isSymLink())
        return Obex::NotFound;
    // A link to a folder must skip rmdir and reach QFile::remove, which unlinks the link and
    // leaves its target alone.
    if (target.isDir() && !target.isSymLink())
        return currentDir().rmdir(name) ? Obex::Success : Obex::PreconditionFailed; // not empty
    return QFile::remove(target.filePath()) ? Obex::Success : Obex::Forbidden;
}

} // namespace TestSupport
