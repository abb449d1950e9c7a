#pragma once

#include "support/ObexServiceMode.h"

#include <QTemporaryDir>
#include <memory>

namespace TestSupport {

// A Folder Browsing server over a real directory, answering the way common Linux servers do:
// SETPATH to the root (empty or no Name), back (FORBIDDEN at the root), into a folder, or creating
// it (flag 0x02 clear; with 0x02 set a missing folder is NOT FOUND); folder-listing objects; files
// read in chunks of the client's maximum packet; PUT committed by its final packet; delete as a
// final PUT without body. No name ever leaves the root: "..", "/" and the like are FORBIDDEN.
class FolderBrowsingMode : public ObexServiceMode {
public:
    static constexpr const char *TargetHex = "F9EC7BC4953C11D2984E525400DC9E09";

    // Serves a fresh temporary directory, removed with the mode.
    FolderBrowsingMode();
    // Serves an existing directory.
    explicit FolderBrowsingMode(const QString &rootPath);

    QString root() const { return m_root.absolutePath(); }
    // Where a file the device holds at relative (to the root) lies on the local disk.
    QString path(const QString &relative) const { return root() + u'/' + relative; }

    // The folder-listing document of a folder, as this server sends it.
    static QByteArray folderListing(const QDir &folder, bool atRoot);

protected:
    quint8 enterFolder(const QString &target, quint8 flags) override;
    ObexObject getObject(const ObexRequest &request) override;
    quint8 acceptPut(const ObexIncoming &incoming) override;
    quint8 commitPut(const ObexIncoming &incoming) override;
    quint8 deleteObject(const QString &name) override;

private:
    QDir currentDir() const;

    std::unique_ptr<QTemporaryDir> m_temp;
    QDir m_root;
};

} // namespace TestSupport
