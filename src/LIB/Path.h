#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QHashFunctions>

#include <concepts>
#include <functional>
#include <optional>

namespace Corvane::LIB {

// An immutable relative path inside one pane's tree: the levels joined by "/", never with a leading or
// trailing "/"; the root is the empty text. Nothing else in the program parses slashes.
//
// An absent path (where callers may pass one) is a std::optional<Path> without a value; the comparison
// operators of std::optional already give the rules wanted for it (absent == absent, absent != any path).
class Path {
public:
    static constexpr QChar DIV_CHR = u'/';

    // The root.
    Path() = default;
    // Trims every leading and trailing "/"; everything between is kept as it is.
    Path(const QString &text);
    Path(const char *text);
    // An absent text gives the root.
    Path(const std::optional<QString> &text);
    // A copy of other's text; an absent other gives the root. (A template so that overload resolution for
    // the other constructors never has to ask whether an optional path is constructible from their argument.)
    template <typename T>
        requires std::same_as<T, std::optional<Path>>
    explicit Path(const T &other) : m_path(clean(other)) {}

    Path(const Path &) = default;
    Path(Path &&) noexcept = default;
    Path &operator=(const Path &) = default;
    Path &operator=(Path &&) noexcept = default;

    operator QString() const { return m_path; }
    QString ToString() const { return m_path; }
    // The text of a path that may be absent: the empty text for an absent one.
    static QString toText(const std::optional<Path> &path) { return clean(path); }

    // Joins with exactly one "/" at the seam; a root operand (or an absent one) adds nothing.
    friend Path operator+(const Path &a, const Path &b);
    friend Path operator+(const std::optional<Path> &a, const std::optional<Path> &b);

    // Moves the variable to its parent; the parent of the root is the root.
    Path &operator--();
    Path operator--(int);

    // Ordinal (UTF-16 code unit) equality of the texts.
    friend bool operator==(const Path &a, const Path &b) { return EqualityTest(&a, &b); }
    friend bool operator!=(const Path &a, const Path &b) { return !EqualityTest(&a, &b); }
    // True only for a variant holding a Path with the same text; any other value (a text among them) is unequal.
    bool Equals(const QVariant &other) const;
    size_t GetHashCode() const { return qHash(m_path); }

    bool IsRoot() const { return m_path.isEmpty(); }
    QString FullPath() const;
    QString RelativePath() const;
    QString AbsolutePath() const;
    std::optional<QString> LastPart() const;
    int LevelCount() const;
    QStringList Levels() const;

    // True for an absent path and for the root.
    static bool isRoot(const std::optional<Path> &path) { return !path || path->IsRoot(); }

private:
    static constexpr char16_t SPLITTER[] = {u'/'};

    static QString clean(const std::optional<QString> &text);
    static QString clean(const std::optional<Path> &path);
    static bool EqualityTest(const Path *a, const Path *b);

    QString m_path;
};

inline size_t qHash(const Path &path, size_t seed = 0) noexcept { return qHash(QString(path), seed); }

} // namespace Corvane::LIB

template <>
struct std::hash<Corvane::LIB::Path> {
    size_t operator()(const Corvane::LIB::Path &path) const noexcept { return path.GetHashCode(); }
};
