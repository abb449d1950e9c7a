#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace TestSupport {

// A small file system of its own (tmpfs) mounted on a new folder while this lives, for what only
// another mount shows: a move across file systems, a volume's own trash, a drive. Mounting needs root (as
// the tests run in CI); mounted() says whether it worked.
class TmpfsMount {
public:
    explicit TmpfsMount(QString path) : m_path(std::move(path)) {
        QDir().mkpath(m_path);
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, "size=64m") == 0;
    }
    ~TmpfsMount() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    // Takes the file system away while the folder stays, as a drive pulled out: true when it went.
    bool unmount() {
        if (m_mounted && ::umount(QFile::encodeName(m_path).constData()) == 0)
            m_mounted = false;
        return !m_mounted;
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_path; }

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace TestSupport
