/*
 * Pins down how Path stores and combines slash-separated text. Construction drops slashes at both
 * ends and keeps everything else, and joining, taking the parent, the printed forms, equality and
 * hashing all build on that stored text. The empty text is the root, and a missing path is treated
 * as the root by most operations but not by comparison. Tables of rows drive the text rules, while
 * the remaining tests cover absent values, copies and use as a container key.
 */
#include <QtTest>

#include "LIB/Path.h"

#include <unordered_set>

using Corvane::LIB::Path;

class PathTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void construction_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("levelCount");
        QTest::addColumn<QStringList>("levels");
        // The root has no levels at all, whereas splitting an empty string on slashes would give
        // one empty level.
        QTest::newRow("empty") << "" << "" << 0 << QStringList();
        QTest::newRow("slash") << "/" << "" << 0 << QStringList();
        QTest::newRow("slashes") << "///" << "" << 0 << QStringList();
        QTest::newRow("trimmed") << "//a/b//" << "a/b" << 2 << QStringList{"a", "b"};
        // Only the outer slashes are trimmed. A doubled slash inside stays and counts as an empty
        // level, so "a//b" has three: "a", "" and "b".
        QTest::newRow("inner double") << "a//b" << "a//b" << 3 << QStringList{"a", "", "b"};
        QTest::newRow("spaces kept") << " a b " << " a b " << 1 << QStringList{" a b "};
        QTest::newRow("backslash kept") << "\\x\\" << "\\x\\" << 1 << QStringList{"\\x\\"};
        QTest::newRow("case kept") << "/Folder/" << "Folder" << 1 << QStringList{"Folder"};
    }
    void construction() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(int, levelCount);
        QFETCH(QStringList, levels);
        const Path p(text);
        QCOMPARE(p.ToString(), stored);
        QCOMPARE(QString(p), stored);
        // QString treats null and empty as equal, so the comparisons above can't tell them apart;
        // this check makes sure the root converts to an empty string, not a null one.
        QVERIFY(!QString(p).isNull());
        QCOMPARE(p.IsRoot(), stored.isEmpty());
        QCOMPARE(p.LevelCount(), levelCount);
        QCOMPARE(p.Levels(), levels);
        QCOMPARE(p.Levels().size(), qsizetype(levelCount));
        // Copy-initialisation from a QString compiles only while that constructor isn't explicit,
        // so this line also guards the implicit conversion.
        const Path implicitPath = text;
        QCOMPARE(implicitPath, p);
    }

    // An absent QString, a null char pointer and an absent Path all become the root, and the text
    // made from them is empty but not null.
    void absentInputs() {
        QVERIFY(Path(std::optional<QString>()).IsRoot());
        QVERIFY(Path(static_cast<const char *>(nullptr)).IsRoot());
        QVERIFY(Path(std::optional<Path>()).IsRoot());
        QCOMPARE(Path(std::optional<Path>(Path("x/y"))).ToString(), QStringLiteral("x/y"));
        QVERIFY(!Path(std::optional<Path>()).ToString().isNull());
        QCOMPARE(Path::toText(std::nullopt), QStringLiteral(""));
        QVERIFY(!Path::toText(std::nullopt).isNull());
        QCOMPARE(Path::toText(Path("a/b")), QStringLiteral("a/b"));
        QVERIFY(Path::isRoot(std::nullopt));
        QVERIFY(Path::isRoot(Path()));
        QVERIFY(!Path::isRoot(Path("a")));
    }

    void join_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("joined");
        QTest::newRow("both") << "a" << "b/c" << "a/b/c";
        // A root on either side adds no slash; otherwise "" and "b" would join to "/b".
        QTest::newRow("root left") << "" << "b" << "b";
        QTest::newRow("root right") << "a" << "" << "a";
        QTest::newRow("two roots") << "" << "" << "";
        QTest::newRow("inner double survives") << "a//b" << "c" << "a//b/c";
    }
    // Whatever the operands are, the joined text must keep the rule that a stored path neither
    // starts nor ends with a slash.
    void join() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, joined);
        const Path result = Path(a) + Path(b);
        QCOMPARE(result.ToString(), joined);
        QVERIFY(!result.ToString().startsWith('/'));
        QVERIFY(!result.ToString().endsWith('/'));
    }

    void joinWithAbsent() {
        QCOMPARE((std::optional<Path>() + std::optional<Path>(Path("b"))).ToString(), QStringLiteral("b"));
        QCOMPARE((std::optional<Path>(Path("a")) + std::optional<Path>()).ToString(), QStringLiteral("a"));
        QVERIFY((std::optional<Path>() + std::optional<Path>()).IsRoot());
        // The right operand is trimmed to "b" when it is constructed, so the join has just one
        // slash to add.
        QCOMPARE((Path("a") + Path(QStringLiteral("/b/"))).ToString(), QStringLiteral("a/b"));
    }

    void parent_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parent");
        QTest::newRow("three levels") << "a/b/c" << "a/b";
        QTest::newRow("one level") << "a" << "";
        QTest::newRow("root") << "" << "";
        // Going up from "a//b" also drops the empty level, since a stored path can't end in a
        // slash: three levels become one.
        QTest::newRow("inner double") << "a//b" << "a";
    }
    void parent() {
        QFETCH(QString, text);
        QFETCH(QString, parent);
        Path p(text);
        // The postfix form returns the path as it was and moves p up; the prefix form below
        // returns the path already moved.
        const Path before = p--;
        QCOMPARE(before.ToString(), Path(text).ToString());
        QCOMPARE(p.ToString(), parent);
        Path q(text);
        QCOMPARE((--q).ToString(), parent);
    }

    // Four steps reach the root: "a/b//c", "a/b", "a", then "". The other six of the ten must
    // leave it there.
    void parentReachesRootAndStays() {
        Path p("a/b//c/d");
        for (int i = 0; i < 10; ++i)
            --p;
        QVERIFY(p.IsRoot());
        QCOMPARE(p.LevelCount(), 0);
        // The original value is untouched by a parent taken from a copy.
        const Path original("x/y");
        Path copy = original;
        --copy;
        QCOMPARE(original.ToString(), QStringLiteral("x/y"));
        QCOMPARE(copy.ToString(), QStringLiteral("x"));
    }

    void properties_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("absolute");
        QTest::addColumn<bool>("hasLast");
        QTest::addColumn<QString>("last");
        QTest::newRow("root") << "" << "/" << "" << "/" << false << "";
        // FullPath has a slash on both sides, RelativePath only after and AbsolutePath only
        // before. The root row above is the exception to joining these up blindly: its full path
        // is "/" and not "//", and its relative path is empty.
        QTest::newRow("one") << "a" << "/a/" << "a/" << "/a" << true << "a";
        QTest::newRow("two") << "a/b" << "/a/b/" << "a/b/" << "/a/b" << true << "b";
        QTest::newRow("inner double") << "a//b" << "/a//b/" << "a//b/" << "/a//b" << true << "b";
    }
    void properties() {
        QFETCH(QString, text);
        QFETCH(QString, full);
        QFETCH(QString, relative);
        QFETCH(QString, absolute);
        QFETCH(bool, hasLast);
        QFETCH(QString, last);
        const Path p(text);
        QCOMPARE(p.FullPath(), full);
        QCOMPARE(p.RelativePath(), relative);
        QVERIFY(!p.RelativePath().isNull());
        QCOMPARE(p.AbsolutePath(), absolute);
        QCOMPARE(p.LastPart().has_value(), hasLast);
        // The root has no last part, so the optional may be dereferenced only in rows that expect
        // a value.
        if (hasLast)
            QCOMPARE(*p.LastPart(), last);
    }

    void equality() {
        const Path a1("a"), a2("/a/"), upper("A");
        QVERIFY(a1 == a2);
        QVERIFY(!(a1 != a2));
        QVERIFY(a1 != upper);
        QVERIFY(!(a1 == upper));
        // Equal paths must give equal hashes in all three forms, or the hashed containers below
        // would miss a path that is present.
        QCOMPARE(a1.GetHashCode(), a2.GetHashCode());
        QCOMPARE(qHash(a1), qHash(a2));
        QCOMPARE(std::hash<Path>{}(a1), std::hash<Path>{}(a2));
        QVERIFY(Path("Folder") != Path("folder"));

        // An absent path differs from a root one here, although Path::isRoot() answers true for
        // both. Code that wants them to be the same has to ask isRoot() instead of comparing.
        const std::optional<Path> absent, other, root(Path{});
        QVERIFY(absent == other);
        QVERIFY(root != absent);
        QVERIFY(!(root == absent));
        QVERIFY(std::optional<Path>(a1) == std::optional<Path>(a2));

        QVERIFY(a1.Equals(QVariant::fromValue(a2)));
        QVERIFY(!a1.Equals(QVariant::fromValue(upper)));
        // A variant holding the text "a" isn't equal to Path("a"), even though a QString converts
        // to a Path elsewhere.
        QVERIFY(!a1.Equals(QVariant(QStringLiteral("a"))));
        QVERIFY(!a1.Equals(QVariant()));

        std::unordered_set<Path> set{a1, a2, upper};
        // a1 and a2 fall together because both store "a"; "A" stays apart, as case counts.
        QCOMPARE(set.size(), size_t(2));
        QHash<Path, int> hash;
        hash.insert(a1, 1);
        // The entry was inserted under a1. If a2 didn't find it, value() would return 0.
        QCOMPARE(hash.value(a2), 1);
    }

    void joinOfOneLevelPathsIsTheirTextsWithOneSlash() {
        QCOMPARE(QString(Path("telecom") + Path("pb")), QStringLiteral("telecom/pb"));
    }
};

QTEST_GUILESS_MAIN(PathTest)
#include "Path_test.moc"
