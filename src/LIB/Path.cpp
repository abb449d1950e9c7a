/*
 * Trims slash-separated text once, on construction, and works out joins, parents, parts and
 * written forms from the result. Construction from text goes through clean, so the other methods
 * can count and split on slashes without minding the ends. Slashes in the middle are not merged:
 * "a//b" keeps an empty level.
 */
#include "LIB/Path.h"

namespace Corvane::LIB {

Path::Path(const QString &text) : m_path(clean(std::optional<QString>(text))) {}

Path::Path(const char *text) : Path(text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt) {}

Path::Path(const std::optional<QString> &text) : m_path(clean(text)) {}

QString Path::clean(const std::optional<QString> &text) {
    if (!text)
        return QStringLiteral("");
    const QString &t = *text;
    // For "/a/b/" begin stops at 1 and end at 4, which leaves "a/b". For "//" begin reaches end
    // and the result is the root.
    qsizetype begin = 0;
    qsizetype end = t.size();
    while (begin < end && t.at(begin) == QChar(SPLITTER[0]))
        ++begin;
    while (end > begin && t.at(end - 1) == QChar(SPLITTER[0]))
        --end;
    // Never null, so that the root is exactly the empty text.
    return begin == end ? QStringLiteral("") : t.mid(begin, end - begin);
}

QString Path::clean(const std::optional<Path> &path) { return path ? path->m_path : QStringLiteral(""); }

bool Path::EqualityTest(const Path *a, const Path *b) {
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->m_path == b->m_path;
}

Path operator+(const Path &a, const Path &b) {
    const QString &left = a.m_path;
    const QString &right = b.m_path;
    // When exactly one side is the root, no slash is needed. Two roots fall through to a lone "/",
    // which the constructor trims back to the root.
    if (left.isEmpty() != right.isEmpty())
        return Path(left + right);
    return Path(left + Path::DIV_CHR + right);
}

Path operator+(const std::optional<Path> &a, const std::optional<Path> &b) {
    return Path(a) + Path(b);
}

Path &Path::operator--() {
    if (IsRoot())
        return *this;
    // "a/b" becomes "a", and "a" becomes the root. The shortened text is cleaned again, so "a//b"
    // goes straight to "a".
    const qsizetype last = m_path.lastIndexOf(DIV_CHR);
    *this = last < 0 ? Path() : Path(m_path.left(last));
    return *this;
}

Path Path::operator--(int) {
    Path before = *this;
    --*this;
    return before;
}

bool Path::Equals(const QVariant &other) const {
    if (other.metaType() != QMetaType::fromType<Path>())
        return false;
    const Path theirs = other.value<Path>();
    return EqualityTest(this, &theirs);
}

// For "a/b", FullPath gives "/a/b/", RelativePath "a/b/" and AbsolutePath "/a/b"; for the root
// they give "/", the empty text and "/".
QString Path::FullPath() const { return IsRoot() ? QString(DIV_CHR) : DIV_CHR + m_path + DIV_CHR; }

QString Path::RelativePath() const { return IsRoot() ? QStringLiteral("") : m_path + DIV_CHR; }

QString Path::AbsolutePath() const { return DIV_CHR + m_path; }

std::optional<QString> Path::LastPart() const {
    if (IsRoot())
        return std::nullopt;
    const qsizetype last = m_path.lastIndexOf(DIV_CHR);
    return last < 0 ? m_path : m_path.mid(last + 1);
}

int Path::LevelCount() const { return IsRoot() ? 0 : int(m_path.count(DIV_CHR)) + 1; }

QStringList Path::Levels() const {
    if (IsRoot())
        return {};
    // Empty parts are kept so that the number of levels agrees with LevelCount.
    return m_path.split(QChar(SPLITTER[0]), Qt::KeepEmptyParts);
}

} // namespace Corvane::LIB
