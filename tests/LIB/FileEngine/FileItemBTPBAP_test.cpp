// Phone Book items end to end against the test peer's Phone Book Access mode: the fixed tree answered
// without traffic, category listings, single vCards and whole phone books, and the repository table.
#include "LIB/FileEngine/FileItemBTPBAP.h"
#include "LIB/FileEngine/FileListing.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "support/ClientTransfers.h"
#include "support/FakeFileItem.h"
#include "support/ItemListings.h"
#include "support/PhoneBookMode.h"
#include "support/ProfilePeer.h"
#include "support/RequestLog.h"
#include "support/TempHome.h"

#include <QtTest>

using namespace Corvane::LIB;
using namespace Corvane::LIB::FileEngine;
using Corvane::LIB::Bluetooth::Client::BTPBAPClient;
using namespace TestSupport;

namespace {

const Platform::CancellationToken none;

// U+0000 followed by key: the virtual name of key.
QString v(const QString &key) {
    return QChar(0) + key;
}
// The key is passed without the leading U+0000, because a C string would end at that character.
QString v(const char *key) {
    return v(QLatin1String(key));
}

// The order counts: namesOf() results are compared with these lists element by element.
const QStringList kRepositories = {v("btpbap_imem"), v("btpbap_sim1"), v("btpbap_sim2")};
// These are the folders alone. The whole-book file beside each one has the same name with "_all"
// added.
const QStringList kCategories = {v("btpbap_pb"), v("btpbap_ich"), v("btpbap_och"), v("btpbap_mch"), v("btpbap_cch")};

// A Phone Book peer, a connected client and its root item.
struct Device : ProfilePeer<BTPBAPClient> {
    std::shared_ptr<FileItemBTPBAP> root;
    Device() : ProfilePeer<BTPBAPClient>(std::make_shared<PhoneBookMode>()) {
        client->connect(none);
        root = std::make_shared<FileItemBTPBAP>(client);
    }
    // Returns the requests that reached the peer while f ran. Anything a test needs beforehand is
    // therefore fetched outside f, or its traffic would be counted too.
    template <typename F>
    QStringList sentBy(F &&f) {
        return requestsSentBy(peer, std::forward<F>(f));
    }
    FileItemPtr repository(const char *key) { return childNamed(root->GetListing(none), v(key)); }
    // Walks two levels of the fixed tree by listing them, which sends nothing, so tests can call
    // it without disturbing the client's folder or the request count.
    FileItemPtr category(const char *repositoryKey, const char *categoryKey) {
        return childNamed(repository(repositoryKey)->GetListing(none), v(categoryKey));
    }
    // A fixed item made directly: is_path, name, holding folder.
    FileItemPtr item(bool is_path, const QString &name, const QString &holder) const {
        return root->createFileItem(ItemInfo(is_path, name), Path(holder));
    }
    QString current() const { return Path::toText(client->getCurrentPath()); }
};

} // namespace

class FileItemBTPBAPTest : public QObject {
    Q_OBJECT
    // The display overrides of virtual names live in the application's local settings, inside this home.
    Testing::TempHome m_home;

private Q_SLOTS:
    void theUpperTreeSendsNothing() {
        Device d;
        // A failing QVERIFY or QCOMPARE returns from the lambda, not from the test function. The
        // failure is still recorded, and the code after the lambda goes on to run.
        QStringList sent = d.sentBy([&] {
            const FileListingPtr top = d.root->GetListing(none);
            QCOMPARE(namesOf(top), kRepositories);
            QStringList texts;
            for (const FileItemPtr &repository : *top) {
                QVERIFY(repository->IsPath());
                QVERIFY(repository->CanRename());
                QVERIFY(!repository->CanCreateFile());
                QCOMPARE(repository->Size(), int64_t(-1));
                QCOMPARE(repository->Modified(), FileItem::MinimumDate());
                QCOMPARE(repository->Attrib(), std::optional<QString>());
                texts.append(repository->Text());

                // Every repository shows ten entries, whether or not the device has it.
                const FileListingPtr entries = repository->GetListing(none);
                // Folder and whole-book file alternate: pb, pb_all, ich, ich_all and so on, ten
                // names from five categories.
                QStringList expected;
                for (const QString &category : kCategories)
                    expected << category << category + QStringLiteral("_all");
                QCOMPARE(namesOf(entries), expected);
                for (qsizetype i = 0; i < entries->size(); ++i) {
                    const FileItemPtr &entry = entries->at(i);
                    // Even positions hold the category folders, odd ones the whole-book files.
                    QCOMPARE(entry->IsPath(), i % 2 == 0);
                    QVERIFY(entry->CanRename());
                    // A whole-book file is no folder: no listing.
                    if (!entry->IsPath()) {
                        QVERIFY(!entry->GetListing(none));
                        QCOMPARE(entry->Icon(), QStringLiteral("contact"));
                    }
                }
                QCOMPARE(entries->at(0)->Text(), QStringLiteral("Phone book"));
                QCOMPARE(entries->at(1)->Text(), QStringLiteral("Phone book.vcf"));
                // Position 9 is the whole-book file of the fifth category: 9 / 2 = 4 picks
                // btpbap_cch, and the odd position picks its "_all" entry.
                QCOMPARE(entries->at(9)->Text(), QStringLiteral("All calls.vcf"));
            }
            QCOMPARE(texts, (QStringList{QStringLiteral("Phone memory"), QStringLiteral("SIM 1"), QStringLiteral("SIM 2")}));
        });
        QCOMPARE(sent, QStringList());
    }

    void nothingIsWrittenToAPhoneBook() {
        Device d;
        const FileItemPtr imem = d.repository("btpbap_imem");
        const FileItemPtr pb = d.category("btpbap_imem", "btpbap_pb");
        const FileItemPtr copy = FakeFileItem::file(QStringLiteral("new.vcf"));
        QCOMPARE(d.sentBy([&] {
                     // One item from each folder level, root, repository and category, so a
                     // refusal missing at a single level is noticed.
                     for (const FileItemPtr &folder : {FileItemPtr(d.root), imem, pb}) {
                         QVERIFY(!folder->CanCreateFile());
                         QVERIFY(!folder->CanCreateFolder());
                         QVERIFY(!folder->CanDelete());
                         QVERIFY(!folder->CreateFile(none, copy));
                         QVERIFY(!folder->CreateFolder(none, QStringLiteral("x"), {}));
                         QVERIFY(!folder->Delete(none));
                         QVERIFY(!folder->openToWrite(none));
                     }
                 }),
                 QStringList());
    }

    void aCategoryListsTheDevicesCards() {
        Device d;
        const FileItemPtr pb = d.category("btpbap_sim1", "btpbap_pb");
        FileListingPtr cards;
        // The client starts at the root and moves one SETPATH per level. It stops in telecom and
        // names pb in the GET instead of entering it.
        QCOMPARE(d.sentBy([&] { cards = pb->GetListing(none); }),
                 (QStringList{QStringLiteral("SETPATH 02 name=SIM1"), QStringLiteral("SETPATH 02 name=telecom"),
                              QStringLiteral("GET name=pb type=x-bt/vcard-listing")}));
        QCOMPARE(namesOf(cards), PhoneBookMode::handles(QStringLiteral("SIM1/telecom/pb")));
        // The item's name is the card's handle, by which it is pulled. The text shown to the user
        // is the name from the listing with ".vcf" added.
        const FileItemPtr sam = childNamed(cards, QStringLiteral("1.vcf"));
        QCOMPARE(sam->Text(), QStringLiteral("Sim;Sam.vcf"));
        QVERIFY(!sam->IsPath());
        QVERIFY(!sam->CanRename());
        QVERIFY(!sam->CanDelete());
        QVERIFY(!sam->GetListing(none));
        QCOMPARE(sam->Icon(), QStringLiteral("contact"));
        // The port fills %1 first, then the two-argument call fills %2 and %3 in one pass. The URI
        // carries the virtual names with their U+0000, not the device's folder names.
        QCOMPARE(sam->URI(), QStringLiteral("btpbap://127.0.0.1:%1/%2/%3/1.vcf/").arg(d.peer.port()).arg(v("btpbap_sim1"), v("btpbap_pb")));
        // The listing leaves the client in the repository; a second one sends no SETPATH.
        QCOMPARE(d.current(), QStringLiteral("SIM1/telecom"));
        QCOMPARE(d.sentBy([&] { pb->GetListing(none); }), QStringList{QStringLiteral("GET name=pb type=x-bt/vcard-listing")});
    }

    void aSim2CategoryIsListedInsideItsRepository() {
        // Installed after Device has connected, so the handler does not have to answer the
        // CONNECT.
        Device d;
        // The test peer has no SIM2; this device has one, with one card in every category.
        d.peer.setHandler([](const ObexRequest &request, const ObexPeerSession &) -> std::optional<ObexResponse> {
            const QByteArray listing = "<vCard-listing><card handle=\"1.vcf\" name=\"Sue\"/></vCard-listing>";
            if (request.opcode() == Obex::SetPath)
                return ObexResponse::make(Obex::Success);
            // The whole listing travels in the end-of-body header of one successful response, so a
            // single GET is enough.
            if (request.packet.type() == QLatin1String("x-bt/vcard-listing"))
                return ObexResponse::make(Obex::Success, {ObexHeader::bytes(Obex::EndOfBody, listing)});
            return std::nullopt;
        });
        const FileItemPtr pb = d.category("btpbap_sim2", "btpbap_pb");
        FileListingPtr cards;
        QCOMPARE(d.sentBy([&] { cards = pb->GetListing(none); }),
                 (QStringList{QStringLiteral("SETPATH 02 name=SIM2"), QStringLiteral("SETPATH 02 name=telecom"),
                              QStringLiteral("GET name=pb type=x-bt/vcard-listing")}));
        QCOMPARE(namesOf(cards), QStringList{QStringLiteral("1.vcf")});
        // The handler sends the name "Sue" without an extension; the item adds it.
        QCOMPARE(cards->at(0)->Text(), QStringLiteral("Sue.vcf"));
        QCOMPARE(d.current(), QStringLiteral("SIM2/telecom"));
    }

    void aVCardIsPulledInsideItsCategory() {
        Device d;
        // Finding the card lists the category, which leaves the client in telecom, one level above
        // the card.
        const FileItemPtr mch = d.category("btpbap_imem", "btpbap_mch");
        const FileItemPtr card = childNamed(mch->GetListing(none), QStringLiteral("1.vcf"));
        QVERIFY(card);
        std::unique_ptr<Platform::ByteStream> in;
        // A card is requested by its bare handle, so the client must first stand in the card's
        // category. From telecom that takes a single SETPATH. Other categories can hold a "1.vcf"
        // too, so a pull from the wrong folder could return another card.
        QCOMPARE(d.sentBy([&] { in = card->openForRead(none); }),
                 (QStringList{QStringLiteral("SETPATH 02 name=mch"), QStringLiteral("GET name=1.vcf type=x-bt/vcard")}));
        QCOMPARE(readAll(*in), PhoneBookMode::vCard(QStringLiteral("telecom/mch"), QStringLiteral("1.vcf"), 0));
        in->Dispose();
        // Unlike a listing, pulling a card leaves the client inside the category.
        QCOMPARE(d.current(), QStringLiteral("telecom/mch"));
        QVERIFY(card->Exists(none));
    }

    void aWholeBookIsPulledByItsRepositoryName() {
        Device d;
        const FileItemPtr all = childNamed(d.repository("btpbap_sim1")->GetListing(none), v("btpbap_ich_all"));
        std::unique_ptr<Platform::ByteStream> in;
        // An absolute repository name: no SETPATH comes first, wherever the client stands.
        QCOMPARE(d.sentBy([&] { in = all->openForRead(none); }),
                 QStringList{QStringLiteral("GET name=SIM1/telecom/ich.vcf type=x-bt/phonebook")});
        QCOMPARE(readAll(*in), PhoneBookMode::wholeBook(QStringLiteral("SIM1/telecom/ich"), 0));
        in->Dispose();

        // Moves the client from the root to telecom, so the next pull starts from a different
        // folder.
        d.category("btpbap_imem", "btpbap_pb")->GetListing(none);
        const FileItemPtr pbAll = childNamed(d.repository("btpbap_imem")->GetListing(none), v("btpbap_pb_all"));
        // The name is still the full "telecom/pb.vcf" although the client already stands in
        // telecom: it does not depend on the current folder.
        QCOMPARE(d.sentBy([&] { in = pbAll->openForRead(none); }),
                 QStringList{QStringLiteral("GET name=telecom/pb.vcf type=x-bt/phonebook")});
        QCOMPARE(readAll(*in), PhoneBookMode::wholeBook(QStringLiteral("telecom/pb"), 0));
        // Here the stream is destroyed without a Dispose() call first, unlike the one above.
        in.reset();
        // Still where the listing of pb left it, so the pull itself did not move the client.
        QCOMPARE(d.current(), QStringLiteral("telecom"));
        QVERIFY(pbAll->Exists(none));
    }

    void aMissingRepositoryFailsWhenEntered() {
        Device d;
        const FileItemPtr sim2 = d.repository("btpbap_sim2");
        // Both listings succeed although the peer has no SIM2, because the upper tree is fixed.
        // The gap shows up once the client has to enter the folder.
        const FileItemPtr pb = childNamed(sim2->GetListing(none), v("btpbap_pb"));
        try {
            pb->GetListing(none);
            // Reached when no exception came. QFAIL records the failure and returns from the test,
            // so the handler below cannot hide it.
            QFAIL("no error");
        } catch (const Platform::Exception &e) {
            // The message names the whole target, not the level that was refused. The check covers
            // the start alone, and the response code is looked for separately.
            QVERIFY2(e.message().startsWith(QStringLiteral("BTPBAPClient::gotoFolder - Can't move to requested folder \"/SIM2/telecom/\".")),
                     qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("NOT FOUND (0xC4)")));
        }
        // The move stops at the first refused level: no SETPATH for telecom follows.
        QCOMPARE(describeRequests(d.peer, 1), QStringList{QStringLiteral("SETPATH 02 name=SIM2")});
        // Exists turns that into false.
        QVERIFY(!sim2->Exists(none));
        // The failed moves leave the client usable: another repository can still be entered.
        QVERIFY(d.repository("btpbap_imem")->Exists(none));
    }

    void pathsOutsideTheTreeSendNothing() {
        Device d;
        QCOMPARE(d.sentBy([&] {
                     // "telecom" is a folder on the device, but the tree knows it by its virtual
                     // name, so the real name is refused.
                     QVERIFY(!d.root->navigateTo(none, Path(QStringLiteral("telecom"))));
                     // The first level is valid and the second is not. The path is turned down as
                     // a whole, before any SETPATH for the part that is known.
                     QVERIFY(!d.root->navigateTo(none, Path(v("btpbap_imem") + QStringLiteral("/other"))));
                     // No path and an empty path both succeed, and with the client still at the
                     // root there is nothing to send.
                     QVERIFY(d.root->navigateTo(none, std::nullopt));
                     QVERIFY(d.root->navigateTo(none, Path()));
                     // An item whose place the tree does not know: no listing, no pull.
                     QVERIFY(!d.item(false, QStringLiteral("x.vcf"), v("btpbap_imem"))->openForRead(none));
                     // The holder has two levels, like a repository and a category, but neither
                     // name belongs to the tree. The next line tries a holder that is one level
                     // too deep.
                     QVERIFY(!d.item(false, QStringLiteral("1.vcf"), QStringLiteral("a/b"))->openForRead(none));
                     QVERIFY(!d.item(false, QStringLiteral("1.vcf"), QStringLiteral("a/b/c"))->openForRead(none));
                     QVERIFY(!d.item(true, QStringLiteral("a"), QStringLiteral("b/c"))->GetListing(none));
                     QVERIFY(!d.item(false, QStringLiteral("x.vcf"), QString())->openForRead(none));
                 }),
                 QStringList());
        // A folder inside a repository that is no category: the move into the repository comes first,
        // no listing is pulled.
        QCOMPARE(d.sentBy([&] { QVERIFY(!d.item(true, QStringLiteral("x"), v("btpbap_imem"))->GetListing(none)); }),
                 QStringList{QStringLiteral("SETPATH 02 name=telecom")});
    }

    void cancellationBeforeTheCallSendsNothing() {
        Device d;
        const FileItemPtr pb = d.category("btpbap_imem", "btpbap_pb");
        const FileItemPtr card = childNamed(pb->GetListing(none), QStringLiteral("1.vcf"));
        const FileItemPtr all = childNamed(d.repository("btpbap_sim1")->GetListing(none), v("btpbap_ich_all"));
        // Listing pb left the client in telecom. Going back to the root means that pb and the card
        // would both need a SETPATH if the token were ignored, so a stray move would be seen.
        d.root->navigateTo(none, Path());
        const Platform::CancellationToken canc = cancelledToken();
        QCOMPARE(d.sentBy([&] {
                     QVERIFY(!pb->GetListing(canc));
                     QVERIFY(!card->openForRead(canc));
                     QVERIFY(!all->openForRead(canc));
                     QVERIFY(!pb->Exists(canc));
                     // The upper tree needs no device: the token is not asked.
                     QCOMPARE(d.root->GetListing(canc)->size(), 3);
                 }),
                 QStringList());
    }

    void renameOnlyChangesTheDisplayText() {
        Device d;
        const FileItemPtr sim1 = d.repository("btpbap_sim1");
        QVERIFY(sim1->Rename(none, QStringLiteral("Travel SIM")));
        QCOMPARE(sim1->Text(), QStringLiteral("Travel SIM"));
        // The name stays as it was, since it is what places the item in the tree; the override
        // touches the text alone.
        QCOMPARE(sim1->Name(), v("btpbap_sim1"));
        // An empty text removes the override and the built-in one returns. It also keeps "Travel
        // SIM" out of the settings, which matters because one m_home serves all the test
        // functions.
        QVERIFY(sim1->Rename(none, QString()));
        QCOMPARE(sim1->Text(), QStringLiteral("SIM 1"));
        const FileItemPtr card = childNamed(d.category("btpbap_imem", "btpbap_pb")->GetListing(none), QStringLiteral("1.vcf"));
        // A card's text comes from the device, so there is no virtual name to override and the
        // call returns false.
        QVERIFY(!card->Rename(none, QStringLiteral("x.vcf")));
        // The setup accounts for all three requests, so none of the Rename calls sent anything.
        QCOMPARE(d.peer.requestCount(), 3); // CONNECT, SETPATH telecom, the listing
    }

    void repositoryTable_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The mark is \1 because U+0000 would end these C strings. An octal escape stops at the
        // first character that is not an octal digit, so "\1cch" is the mark followed by "cch"; a
        // hexadecimal escape would swallow the letters.
        const char *const rows[][2] = {
            {"\1pb", "pb"}, {"\1ich", "ich"}, {"\1och", "och"}, {"\1mch", "mch"}, {"\1cch", "cch"},
            {"\1imem", "telecom"},
            {"\1imem/\1pb_all", "telecom/pb.vcf"}, {"\1imem/\1pb", "telecom/pb"},
            {"\1imem/\1ich_all", "telecom/ich.vcf"}, {"\1imem/\1ich", "telecom/ich"},
            {"\1imem/\1och_all", "telecom/och.vcf"}, {"\1imem/\1och", "telecom/och"},
            {"\1imem/\1mch_all", "telecom/mch.vcf"}, {"\1imem/\1mch", "telecom/mch"},
            {"\1imem/\1cch_all", "telecom/cch.vcf"}, {"\1imem/\1cch", "telecom/cch"},
            {"\1sim1", "SIM1/telecom"},
            {"\1sim1/\1pb_all", "SIM1/telecom/pb.vcf"}, {"\1sim1/\1pb", "SIM1/telecom/pb"},
            {"\1sim1/\1ich_all", "SIM1/telecom/ich.vcf"}, {"\1sim1/\1ich", "SIM1/telecom/ich"},
            {"\1sim1/\1och_all", "SIM1/telecom/och.vcf"}, {"\1sim1/\1och", "SIM1/telecom/och"},
            {"\1sim1/\1mch_all", "SIM1/telecom/mch.vcf"}, {"\1sim1/\1mch", "SIM1/telecom/mch"},
            {"\1sim1/\1cch_all", "SIM1/telecom/cch.vcf"}, {"\1sim1/\1cch", "SIM1/telecom/cch"},
            {"\1sim2", "SIM2/telecom"},
            {"\1sim2/\1pb_all", "SIM2/telecom/pb.vcf"}, {"\1sim2/\1pb", "SIM2/telecom/pb"},
            {"\1sim2/\1ich_all", "SIM2/telecom/ich.vcf"}, {"\1sim2/\1ich", "SIM2/telecom/ich"},
            {"\1sim2/\1och_all", "SIM2/telecom/och.vcf"}, {"\1sim2/\1och", "SIM2/telecom/och"},
            {"\1sim2/\1mch_all", "SIM2/telecom/mch.vcf"}, {"\1sim2/\1mch", "SIM2/telecom/mch"},
            {"\1sim2/\1cch_all", "SIM2/telecom/cch.vcf"}, {"\1sim2/\1cch", "SIM2/telecom/cch"},
        };
        // \1 stands for U+0000 followed by "btpbap_".
        for (const auto &row : rows) {
            // Replaces each mark in the row: "\1sim1/\1pb_all" becomes v("btpbap_sim1") and
            // v("btpbap_pb_all") joined by a slash.
            const QString key = QLatin1String(row[0]).toString().replace(QChar(1), v("btpbap_"));
            // The value serves as the row's tag, since a key starts with U+0000 and would be an
            // empty C string. The values are all different, so each tag points to one row.
            QTest::newRow(row[1]) << key << QString::fromLatin1(row[1]);
        }
    }
    void repositoryTable() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // A new device for every row puts the client at the root, so the expected SETPATH list can
        // hold the full way down.
        Device d;
        // A device that has every repository and answers every pull with an empty object.
        d.peer.setHandler([](const ObexRequest &request, const ObexPeerSession &) -> std::optional<ObexResponse> {
            // Success without a body is enough, because the test looks at the requests and not at
            // what is read.
            if (request.opcode() == Obex::SetPath || request.opcode() == Obex::GetFinal)
                return ObexResponse::make(Obex::Success);
            return std::nullopt;
        });
        const Path path(key);
        // The ending tells the two kinds of row apart: whole-book files are pulled, everything
        // else is a folder to move into.
        if (key.endsWith(QStringLiteral("_all"))) {
            // A whole-book file pulls the table's value.
            QCOMPARE(path.LevelCount(), 2);
            Path repository = path;
            // Drops the last level, so "sim1/pb_all" leaves sim1 as the folder that holds the
            // book.
            --repository;
            const FileItemPtr book = d.item(false, *path.LastPart(), repository);
            QCOMPARE(d.sentBy([&] { QVERIFY(book->openForRead(none)); }),
                     QStringList{QStringLiteral("GET name=%1 type=x-bt/phonebook").arg(value)});
        } else {
            // A folder moves the client to the table's value.
            QStringList expected;
            // One request per level: "SIM1/telecom/pb" gives SETPATH for SIM1, telecom and pb. The
            // five rows with a bare category give a single one.
            for (const QString &level : Path(value).Levels())
                expected << QStringLiteral("SETPATH 02 name=") + level;
            QCOMPARE(d.sentBy([&] { QVERIFY(d.root->navigateTo(none, path)); }), expected);
            // navigateTo enters the category itself, whereas listing a category stops in its
            // repository.
            QCOMPARE(d.current(), value);
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(FileItemBTPBAPTest)
#include "FileItemBTPBAP_test.moc"
