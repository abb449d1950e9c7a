#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestSupport {

// Writes a local file of the tests' own making (its folder made when missing); false when it
// could not be written.
inline bool writeFile(const QString &path, const QByteArray &data = "data") {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// The bytes of a local file, or "(missing)".
inline QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace TestSupport
