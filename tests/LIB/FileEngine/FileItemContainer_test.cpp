/*
 * Checks a container that holds a fixed set of children handed to it at construction, identified
 * by a UUID. It has no file system object behind it, so its properties are constants or come from
 * the UUID, and operations that would need storage answer null or false. GetListing drops null
 * children and hands out a new list on each call, so callers may change what they get.
 */
#include "LIB/FileEngine/FileItemContainer.h"
#include "support/FakeFileItem.h"

#include <QTest>

using namespace Corvane::LIB::FileEngine;
using TestSupport::FakeFileItem;

class tst_FileItemContainer : public QObject {
    Q_OBJECT

    const QUuid m_uid = QUuid(QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));

private Q_SLOTS:
    void identityAndFlags() {
        FileItemContainer container(m_uid, std::nullopt);
        QCOMPARE(container.UID(), m_uid);
        // The name is the UUID in lower case and without braces, although the literal was written
        // in upper case. URI and Text fall back to the same string.
        QCOMPARE(container.Name(), QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
        QCOMPARE(container.URI(), container.Name());
        QCOMPARE(container.Text(), container.Name());
        QCOMPARE(container.Icon(), QStringLiteral("path"));
        QVERIFY(container.IsRoot());
        QVERIFY(container.IsPath());
        QVERIFY(!container.SystemItem().has_value());
        QCOMPARE(container.Attrib(), std::optional<QString>());
        QCOMPARE(container.Modified(), FileItem::MinimumDate());
        // A size of -1 and the minimum date stand for "not known"; neither is a real value to show
        // or add up.
        QCOMPARE(container.Size(), -1);
        QVERIFY(!container.CanCreateFolder());
        QVERIFY(!container.CanCreateFile());
        QVERIFY(!container.CanDelete());
        QVERIFY(container.CanRename());
        QVERIFY(container.Exists({}));
        QCOMPARE(container.Extension(), std::optional<QString>());
        QCOMPARE(container.FileType(), std::optional<QString>());
        // Pins the text form of a null UUID, which keeps its full zero-filled shape and is not an
        // empty string.
        QCOMPARE(QUuid().toString(QUuid::WithoutBraces), QStringLiteral("00000000-0000-0000-0000-000000000000"));
    }

    void unsupportedOperationsAnswerAbsent() {
        FileItemContainer container(m_uid, FileListing{FakeFileItem::file("a")});
        QVERIFY(!container.CreateFolder({}, QStringLiteral("x"), {}));
        QVERIFY(!container.CreateFile({}, FakeFileItem::file("b")));
        QVERIFY(!container.openForRead({}));
        QVERIFY(!container.openToWrite({}));
        QVERIFY(!container.Delete({}));
        QVERIFY(!container.Rename({}, container.Name()));
    }

    void absentChildrenAreNotListed() {
        QVERIFY(FileItemContainer(m_uid, std::nullopt).GetListing({})->isEmpty());
        const FileItemPtr a = FakeFileItem::folder("a");
        const FileItemPtr b = FakeFileItem::folder("b");
        // Nulls stand in the middle and at the end, so the check covers both gaps. From a, null,
        // b, null the listing keeps a, b in the given order.
        FileItemContainer container(m_uid, FileListing{a, nullptr, b, nullptr});
        const FileListingPtr listing = container.GetListing({});
        // The elements are shared pointers, so this compares identity: the listing must hold the
        // very items passed in, not equal copies.
        QCOMPARE(*listing, FileListing({a, b}));
    }

    void listingIsTheCallersOwn() {
        const FileItemPtr a = FakeFileItem::folder("a");
        FileItemContainer container(m_uid, FileListing{a});
        // Already cancelled: the container's listing needs no work, so the token is not consulted.
        Platform::CancellationTokenSource cancelled;
        cancelled.Cancel();
        const FileListingPtr first = container.GetListing(cancelled.Token());
        // Emptying the first result must not reach the container's own children; the next listing
        // still has a.
        first->clear();
        QCOMPARE(*container.GetListing({}), FileListing({a}));
        // Compares the two list pointers, not their contents: each call must return a separate
        // object.
        QVERIFY(container.GetListing({}) != container.GetListing({}));
    }
};

QTEST_GUILESS_MAIN(tst_FileItemContainer)
#include "FileItemContainer_test.moc"
