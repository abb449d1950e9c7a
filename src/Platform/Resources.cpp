/*
 * Looks up texts by map and key, loading a map's tables from the Qt resources the first time it is
 * asked for. A lookup goes from getString to loadMap, which lists the map's files, parses each one
 * and merges the results. The merged maps stay in one process-wide table guarded by a mutex.
 */
#include "Platform/Resources.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace Platform {

namespace {

// Decodes the escapes in one pass. An unknown escape keeps its backslash and the next character is
// then handled as ordinary text, so "a\qb" comes out unchanged with one problem noted. A backslash
// at the very end is treated the same way.
QString unescape(QStringView text, qsizetype line, QStringList *problems) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'\\')
            out += u'\\';
        else {
            // Kept as written, so a stray backslash still shows.
            if (problems)
                problems->append(QStringLiteral("line %1: unknown escape").arg(line));
            out += c;
            continue;
        }
        // Skips the character just decoded. Without this, two backslashes followed by "n" would
        // decode the second backslash again and end in a line break instead of a backslash and an
        // "n".
        ++i;
    }
    return out;
}

struct Tables {
    QMutex mutex;
    QHash<QString, QHash<QString, QString>> maps;
};

Tables &tables() {
    // A function-local static is built on first use, and the language makes that initialisation
    // thread-safe.
    static Tables instance;
    return instance;
}

QHash<QString, QString> loadMap(const QString &map) {
    QHash<QString, QString> entries;
    for (const QString &path : Resources::tableFiles(map)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QHash<QString, QString> area = Resources::parseTable(file.readAll());
        for (auto it = area.constBegin(); it != area.constEnd(); ++it)
            entries.insert(it.key(), it.value()); // the build's table check keeps keys unique per map
    }
    return entries;
}

} // namespace

QStringList Resources::tableFiles(const QString &map) {
    // A map name is never a path: one that could leave the strings folder has no files.
    if (map.isEmpty() || map.contains(u'/') || map == QStringLiteral(".") || map == QStringLiteral(".."))
        return {};
    const QString folder = QStringLiteral(":/strings/") + map;
    QStringList files;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        files.append(folder + u'/' + name);
    return files;
}

QHash<QString, QString> Resources::parseTable(const QByteArray &utf8, QStringList *problems) {
    QHash<QString, QString> entries;
    const QString text = QString::fromUtf8(utf8);
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // -1 means there is no tab and 0 means an empty key; both are rejected. A tab with nothing
        // after it is accepted and gives an empty text, and later tabs belong to the text.
        if (tab <= 0) {
            if (problems)
                problems->append(QStringLiteral("line %1: no key<TAB>text").arg(n + 1));
            continue;
        }
        const QString key = line.left(tab).toString();
        if (entries.contains(key)) {
            if (problems)
                problems->append(QStringLiteral("line %1: key \"%2\" repeated").arg(n + 1).arg(key));
            continue;
        }
        entries.insert(key, unescape(line.mid(tab + 1), n + 1, problems));
    }
    return entries;
}

QString Resources::getString(const QString &map, const QString &key) {
    Tables &t = tables();
    QMutexLocker lock(&t.mutex);
    auto it = t.maps.find(map);
    // Loading happens with the mutex held, so two threads cannot load the same map twice. A map
    // without files is stored too, as an empty table, and is not searched for again.
    if (it == t.maps.end())
        it = t.maps.insert(map, loadMap(map));
    return it->value(key, QStringLiteral(""));
}

} // namespace Platform
