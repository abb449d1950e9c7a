#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace Corvane::LIB::FileEngine {

// Turns a file extension (lower case, without the dot) into the category key that names the file's
// icon and groups it for sorting. The table is built once, on first use, and is read-only afterwards,
// so it may be used from any thread.
class FileTypeManager {
public:
    FileTypeManager() = delete;

    static inline const QString GENERIC_KEY = QStringLiteral("file");
    static inline const QString CONTACT_KEY = QStringLiteral("contact");
    static inline const QString IMAGE_KEY = QStringLiteral("image");
    static inline const QString AUDIO_KEY = QStringLiteral("audio");
    static inline const QString VIDEO_KEY = QStringLiteral("video");
    static inline const QString TEXT_KEY = QStringLiteral("text");

    // Absent for an absent extension; otherwise the category of the extension, or GENERIC_KEY when it
    // has none. The comparison is ordinal: callers pass lower-case text.
    static std::optional<QString> lookup(const std::optional<QString> &extension);

private:
    friend class tst_FileTypeManager;

    static inline const QString RICH_KEY = QStringLiteral("rich");
    static inline const QString ARCHIVE_KEY = QStringLiteral("archive");
    static inline const QString SOFTWARE_KEY = QStringLiteral("software");
    static inline const QString CHECKSUM_KEY = QStringLiteral("checksum");
    static inline const QString OTHER_KEY = QStringLiteral("other");

    static const QHash<QString, QString> &LOOKUP();
    static QHash<QString, QString> build();
};

} // namespace Corvane::LIB::FileEngine
