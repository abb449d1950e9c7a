#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace Platform {

// The package's texts: key -> text tables compiled into Qt resources as ":/strings/<map>/<area>.tsv".
// A map ("default", "BT") is the union of all its area files. One line per entry, "key<TAB>text", with
// "\n", "\t" and "\\" escaped in the text; empty lines and lines beginning with "#" are skipped.
// Tables are read once per map and never change while the program runs; lookups are safe from any thread.
class Resources {
public:
    static inline const QString DEFAULT_MAP = QStringLiteral("default");
    static inline const QString BT_MAP = QStringLiteral("BT");

    // The text of key in map; the empty text when the map lacks the key.
    static QString getString(const QString &map, const QString &key);
    // The text of key in the default map.
    static QString getString(const QString &key) { return getString(DEFAULT_MAP, key); }

    // The resource paths of a map's area files, in name order.
    static QStringList tableFiles(const QString &map);
    // Parses one area file. Malformed lines, unknown escapes and repeated keys are described in
    // problems (when given); the first entry of a repeated key stands.
    static QHash<QString, QString> parseTable(const QByteArray &utf8, QStringList *problems = nullptr);
};

} // namespace Platform
