/*
 * Checks file queries over a small tree that contains a link back to its own top and a link out of
 * it. The helpers create the files and reduce a page of results to names, and the one slot
 * compares deep and shallow queries, paging, parents and cancellation on that same tree.
 */
#include <QtTest>

#include "Platform/Errors.h"
#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFileQueryResult.h"
#include "Platform/Storage/StorageFolder.h"

using namespace Platform;
using namespace Platform::Storage;

namespace {
// Makes missing parent folders first, so callers can name a deep file at once. A failed QVERIFY
// here leaves only this helper, though the test is marked as failed.
void touch(const QString &path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList names(const std::vector<std::shared_ptr<StorageFile>> &files) {
    QStringList out;
    for (const auto &f : files)
        out << f->Name();
    return out;
}
} // namespace

class StorageFileQueryResultTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private Q_SLOTS:
    void deepQueryByNameSurvivesALinkLoop() {
        const QString root = dir.path() + QStringLiteral("/lib");
        touch(root + QStringLiteral("/zeta.jpg"));
        touch(root + QStringLiteral("/a/Beta.png"));
        touch(root + QStringLiteral("/a/b/alpha.jpg"));
        touch(root + QStringLiteral("/a/b/c/gamma.jpg"));
        // A loop back to the top and a link out of the tree.
        QVERIFY(QFile::link(root, root + QStringLiteral("/a/b/c/loop")));
        // This target contains lib itself, so following the link would lead back into the tree as
        // well.
        QVERIFY(QFile::link(dir.path(), root + QStringLiteral("/a/up")));
        auto folder = StorageFolder::GetFolderFromPath(root);
        QueryOptions options;
        options.FolderDepth = FolderDepth::Deep;
        QVERIFY(folder->AreQueryOptionsSupported(options));
        auto query = folder->CreateFileQueryWithOptions(options);
        auto page = query->GetFiles(0, 100);
        // The order is by name without regard to case or folder: alpha.jpg from a/b comes before
        // Beta.png from a. The two links count as files and are not entered, which gives four
        // files plus two links.
        QCOMPARE(names(page), (QStringList{"alpha.jpg", "Beta.png", "gamma.jpg", "loop", "up", "zeta.jpg"}));
        for (const auto &f : page)
            QCOMPARE(f->RootPath(), folder->Path());
        // alpha.jpg lies in lib/a/b, so three steps lead through b and a to lib.
        QCOMPARE(page[0]->GetParent()->GetParent()->GetParent()->Path(), root);
        // A start equal to the number of results gives an empty page, not an error.
        QVERIFY(query->GetFiles(6, 100).empty());
        QCOMPARE(names(query->GetFiles(1, 2)), (QStringList{"Beta.png", "gamma.jpg"}));
        QVERIFY(folder->IsCommonFileQuerySupported(CommonFileQuery::OrderByName));
        QCOMPARE(folder->CreateFileQuery(CommonFileQuery::OrderByName)->GetFiles(0, 100).size(), size_t(6));
        QueryOptions shallow;
        // Default options stay in the folder itself, so the files below a are left out, and a is
        // no file.
        QCOMPARE(names(folder->CreateFileQueryWithOptions(shallow)->GetFiles(0, 100)), QStringList{"zeta.jpg"});
        CancellationTokenSource source;
        source.Cancel();
        // The token is honoured even though this query has already delivered pages.
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, query->GetFiles(0, 100, source.Token()));
    }
};

QTEST_GUILESS_MAIN(StorageFileQueryResultTest)
#include "StorageFileQueryResult_test.moc"
