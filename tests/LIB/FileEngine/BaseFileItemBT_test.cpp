// What the three Bluetooth profiles' items share: the device root and its properties, the URI made
// from the socket's remote host and port, and the checks of the constructor.
#include "LIB/FileEngine/FileItemBTFTP.h"
#include "LIB/FileEngine/FileItemBTOPP.h"
#include "LIB/FileEngine/FileItemBTPBAP.h"
#include "Platform/Errors.h"
#include "support/FolderBrowsingMode.h"
#include "support/ObjectPushMode.h"
#include "support/PhoneBookMode.h"
#include "support/ProfilePeer.h"
#include "support/TempHome.h"

#include <QtTest>

using namespace Corvane::LIB;
using namespace Corvane::LIB::FileEngine;
using namespace Corvane::LIB::Bluetooth::Client;
using namespace TestSupport;

namespace {

const Platform::CancellationToken none;

} // namespace

class BaseFileItemBTTest : public QObject {
    Q_OBJECT
    // The display overrides of virtual names live in the application's local settings, inside this home.
    Testing::TempHome m_home;

    // A connected device of one profile ("btftp", "btpbap", "btopp") and its root item; the fixture
    // (peer and client) lives as long as this.
    struct Held {
        std::shared_ptr<void> fixture;
        ObexTestPeer *peer = nullptr;
        FileItemPtr root;
    };
    template <typename Item, typename Client>
    static Held hold(std::shared_ptr<ObexPeerMode> mode) {
        auto served = std::make_shared<ProfilePeer<Client>>(std::move(mode));
        served->client->connect(none);
        return Held{served, &served->peer, std::make_shared<Item>(served->client)};
    }
    static Held device(const QString &profile) {
        if (profile == u"btftp")
            return hold<FileItemBTFTP, BTFTPClient>(std::make_shared<FolderBrowsingMode>());
        if (profile == u"btpbap")
            return hold<FileItemBTPBAP, BTPBAPClient>(std::make_shared<PhoneBookMode>());
        return hold<FileItemBTOPP, BTOPPClient>(std::make_shared<ObjectPushMode>());
    }

private Q_SLOTS:
    void theDeviceRoot_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("text");
        QTest::newRow("Folder Browsing") << QStringLiteral("btftp") << QStringLiteral("Device files");
        QTest::newRow("Phone Book Access") << QStringLiteral("btpbap") << QStringLiteral("Device phone book");
        QTest::newRow("Object Push") << QStringLiteral("btopp") << QStringLiteral("Send to device");
    }
    void theDeviceRoot() {
        QFETCH(QString, profile);
        QFETCH(QString, text);
        const Held d = device(profile);
        const FileItemPtr &root = d.root;
        QVERIFY(root->IsRoot());
        QVERIFY(root->IsPath());
        QCOMPARE(root->Name(), QChar(0) + QStringLiteral("fsys_") + profile);
        QCOMPARE(root->Text(), text);
        QCOMPARE(root->Icon(), profile);
        QCOMPARE(root->Size(), int64_t(-1));
        QCOMPARE(root->Modified(), FileItem::MinimumDate());
        QCOMPARE(root->Attrib(), std::optional<QString>());
        QVERIFY(!root->SystemItem().has_value());
        QCOMPARE(root->URI(), QStringLiteral("%1://127.0.0.1:%2/").arg(profile).arg(d.peer->port()));
        QVERIFY(root->CanRename());
        QVERIFY(root->Exists(none));

        // Renaming stores a display override only; the empty name brings the resource text back.
        QVERIFY(root->Rename(none, QStringLiteral("My phone")));
        QCOMPARE(root->Text(), QStringLiteral("My phone"));
        QCOMPARE(root->Name(), QChar(0) + QStringLiteral("fsys_") + profile);
        QVERIFY(root->Rename(none, QString()));
        QCOMPARE(root->Text(), text);

        // None of it reached the device.
        QCOMPARE(d.peer->requestCount(), 1);
    }

    void theClientIsRequired() {
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentNullException, FileItemBTFTP(std::shared_ptr<BTFTPClient>()));
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentNullException,
                                 FileItemBTOPP(std::shared_ptr<BTOPPClient>(), ItemInfo(false, QStringLiteral("a")), Path()));
    }

    void itemsKeepTheirClientButNeverDisposeIt() {
        Held d = device(QStringLiteral("btftp"));
        FileListingPtr listing = d.root->GetListing(none);
        const std::weak_ptr<void> fixture = d.fixture;
        d.root.reset();
        listing.reset();
        // The client is still connected: dropping items disposes nothing.
        QVERIFY(!fixture.expired());
        auto *served = static_cast<ProfilePeer<BTFTPClient> *>(d.fixture.get());
        QVERIFY(served->client->isConnected());
        QCOMPARE(d.peer->closedConnectionCount(), 0);
    }
};

QTEST_GUILESS_MAIN(BaseFileItemBTTest)
#include "BaseFileItemBT_test.moc"
