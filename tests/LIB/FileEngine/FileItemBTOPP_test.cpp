// Object Push items end to end against the test peer's Object Push mode.
#include "LIB/FileEngine/FileItemBTOPP.h"
#include "LIB/FileEngine/FileListing.h"
#include "support/ClientTransfers.h"
#include "support/FakeFileItem.h"
#include "support/ItemListings.h"
#include "support/ObjectPushMode.h"
#include "support/ProfilePeer.h"
#include "support/RequestLog.h"

#include <QtTest>

using namespace Corvane::LIB;
using namespace Corvane::LIB::FileEngine;
using Corvane::LIB::Bluetooth::Client::BTOPPClient;
using namespace TestSupport;

namespace {

const Platform::CancellationToken none;

// An Object Push inbox, a connected client and its root item.
struct Device : ProfilePeer<BTOPPClient> {
    std::shared_ptr<ObjectPushMode> mode;
    std::shared_ptr<FileItemBTOPP> root;
    // The default argument is evaluated on each call, so every Device made without one gets an
    // inbox of its own. The base is initialised before the members, so it takes its copy of m
    // before m is moved into mode.
    explicit Device(std::shared_ptr<ObjectPushMode> m = std::make_shared<ObjectPushMode>())
        : ProfilePeer<BTOPPClient>(m), mode(std::move(m)) {
        // This costs one request, which is why the tests describe requests from index 1 on.
        client->connect(none);
        root = std::make_shared<FileItemBTOPP>(client);
    }
};

// Stands in for the file being copied: its text gives the pushed name and its size the announced
// length.
FileItemPtr source(const QString &text, int64_t size) {
    return std::make_shared<FakeFileItem>(ItemInfo(false, std::nullopt, text, size, FileItem::MinimumDate(), std::nullopt));
}

} // namespace

class FileItemBTOPPTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pushAFile() {
        Device d;
        const QByteArray data("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;John\r\nEND:VCARD\r\n");
        const FileItemPtr card = d.root->CreateFile(none, source(QStringLiteral("john.vcf"), data.size()));
        QVERIFY(card);
        QCOMPARE(d.peer.requestCount(), 1); // CONNECT: the item costs nothing
        QVERIFY(!card->IsRoot());
        QCOMPARE(card->Text(), QStringLiteral("john.vcf"));
        QCOMPARE(card->URI(), QStringLiteral("btopp://127.0.0.1:%1/john.vcf/").arg(d.peer.port()));

        auto out = card->openToWrite(none);
        QVERIFY(out);
        writeAll(*out, data, 10);
        out->Dispose();
        // With the 49 bytes of data the first line reads "PUT name=john.vcf len=49". The list is
        // exact, so a further request would fail the test too.
        QCOMPARE(describeRequests(d.peer, 1), (QStringList{QStringLiteral("PUT name=john.vcf len=%1").arg(data.size()),
                                                          QStringLiteral("PUT!")}));
        const QList<ObexIncoming> received = d.mode->received();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].name, QStringLiteral("john.vcf"));
        QCOMPARE(received[0].data, data);
        QCOMPARE(readFile(d.mode->inbox() + QStringLiteral("/john.vcf")), data);
    }

    void aDropBoxWithNoContents() {
        Device d;
        const FileItemPtr card = d.root->CreateFile(none, source(QStringLiteral("a.txt"), 1));
        // The root and the file item give the same answers here. The listing has to be empty but
        // not null, unlike the null results of the calls below.
        for (const FileItemPtr &item : {FileItemPtr(d.root), card}) {
            const FileListingPtr listing = item->GetListing(none);
            QVERIFY(listing);
            QVERIFY(listing->isEmpty());
            QVERIFY(item->Exists(none));
            QVERIFY(!item->openForRead(none));
            QVERIFY(!item->CreateFolder(none, QStringLiteral("x"), {}));
            QVERIFY(!item->Delete(none));
            QVERIFY(!item->CanDelete());
            QVERIFY(!item->CanCreateFolder());
            QVERIFY(item->CanCreateFile());
        }
        QVERIFY(!card->CanRename());
        QVERIFY(!card->CreateFile(none, card)); // a file holds nothing
        // Still just the CONNECT: everything asked above, Exists included, was answered without
        // the device.
        QCOMPARE(d.peer.requestCount(), 1);
    }

    void thePushStartsEvenWhenCancelled() {
        Device d;
        const FileItemPtr card = d.root->CreateFile(none, source(QStringLiteral("late.txt"), 4));
        // The token is cancelled before the call, yet a stream comes back and the opening PUT is
        // already sent.
        auto out = card->openToWrite(cancelledToken());
        QVERIFY(out);
        // Nothing has been written yet, so len=4 comes from the size given to source().
        QCOMPARE(describeRequests(d.peer, 1), QStringList{QStringLiteral("PUT name=late.txt len=4")});
        // The stream drops what comes after the cancellation and commits nothing.
        const QByteArray data("late");
        out->Write(&data, 0, int(data.size()));
        out->Dispose();
        QVERIFY(d.mode->received().isEmpty());
    }
};

QTEST_GUILESS_MAIN(FileItemBTOPPTest)
#include "FileItemBTOPP_test.moc"
