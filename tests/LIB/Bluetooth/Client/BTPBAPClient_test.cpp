// The Phone Book Access client end to end against the test peer's Phone Book Access mode: the
// objects pulled, the application parameters the peer received, and the Format taken from the
// Bluetooth settings at the moment of each pull.
#include "LIB/Bluetooth/BTSettings.h"
#include "LIB/Bluetooth/Client/BTPBAPClient.h"
#include "support/ClientTransfers.h"
#include "support/PhoneBookMode.h"
#include "support/ProfilePeer.h"

#include <QtTest>

using namespace Corvane::LIB;
using namespace Corvane::LIB::Bluetooth;
using namespace Corvane::LIB::Bluetooth::Client;
using namespace TestSupport;

namespace {

const Platform::CancellationToken none;

// A client already connected to a Phone Book Access peer. Since the constructor connects, request
// 0 is the CONNECT packet and there is at least one request for lastParams to look at.
struct PhoneBook : ProfilePeer<BTPBAPClient> {
    PhoneBook() : ProfilePeer<BTPBAPClient>(std::make_shared<PhoneBookMode>()) { client->connect(none); }
    // The application parameters of the last request, as "tag:value" in hexadecimal.
    QStringList lastParams() const {
        // Only the newest request counts, so call this straight after the pull under test.
        // Parameters keep the order of the packet, which makes the comparisons order-sensitive:
        // tag 4 with the bytes FF FF becomes "04:ffff".
        QStringList out;
        for (const ObexAppParam &p : peer.request(peer.requestCount() - 1).appParams())
            out.append(QStringLiteral("%1:%2").arg(p.tag, 2, 16, QLatin1Char('0')).arg(QString::fromLatin1(p.value.toHex())));
        return out;
    }
};

// The settings are process-wide: every test leaves them as it found them.
struct VCardSetting {
    // Holds the setting for one scope. A failing QCOMPARE returns from the test at once, and the
    // destructor still puts VCARD21 back, so a failure does not spill into the next test.
    explicit VCardSetting(EVCard v) { BTSettings::pbap_vcard_version = v; }
    ~VCardSetting() { BTSettings::pbap_vcard_version = EVCard::VCARD21; }
};

} // namespace

// Each test builds its own PhoneBook, so paths and request counts start afresh. What the tests
// share is the process-wide vCard setting, which is changed here through VCardSetting.
class BTPBAPClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void target() {
        PhoneBook s;
        QVERIFY(s.client->isConnected());
        // Request 0 is the CONNECT sent by the PhoneBook constructor, the packet in which OBEX
        // names the service wanted.
        QCOMPARE(s.peer.request(0).find(Obex::Target)->value(), QByteArray::fromHex(PhoneBookMode::TargetHex));
    }

    void vCardListing_data() {
        QTest::addColumn<QString>("repository");
        QTest::addColumn<QString>("folder");
        QTest::newRow("phone book") << "telecom" << "pb";
        QTest::newRow("incoming calls") << "telecom" << "ich";
        QTest::newRow("combined calls") << "telecom" << "cch";
        QTest::newRow("SIM1 phone book") << "SIM1/telecom" << "pb";
        QTest::newRow("empty folder") << "SIM1/telecom" << "och";
    }

    void vCardListing() {
        QFETCH(QString, repository);
        QFETCH(QString, folder);
        PhoneBook s;
        // The client first moves to the repository and then names the folder to list, so
        // "SIM1/telecom" with "pb" must give the listing of "SIM1/telecom/pb".
        QVERIFY(s.client->gotoFolder(none, Path(repository)));
        QCOMPARE(readAll(*s.client->getVCardListing(none, folder)), PhoneBookMode::vCardListing(repository + u'/' + folder));
        // Order indexed, every entry.
        QCOMPARE(s.lastParams(), (QStringList{"01:00", "04:ffff"}));
        // The parameters alone do not tell which kind of object was asked for; the Type header
        // does.
        QCOMPARE(s.peer.request(s.peer.requestCount() - 1).packet.type(), QStringLiteral("x-bt/vcard-listing"));
        // A listing does not move the client.
        QCOMPARE(Path::toText(s.client->getCurrentPath()), repository);
    }

    // Each row pairs a setting with an optional explicit format. The last two rows make them
    // disagree, so that "sent" shows which one wins: the explicit format.
    void vCardAndPhoneBookFormat_data() {
        QTest::addColumn<int>("setting"); // EVCard at the time of the call
        QTest::addColumn<int>("explicitFormat"); // -1: the overload without a format
        QTest::addColumn<int>("sent");
        QTest::newRow("settings 2.1") << 0 << -1 << 0;
        QTest::newRow("settings 3.0") << 1 << -1 << 1;
        QTest::newRow("explicit 3.0 over settings 2.1") << 0 << 1 << 1;
        QTest::newRow("explicit 2.1 over settings 3.0") << 1 << 0 << 0;
    }

    void vCardAndPhoneBookFormat() {
        QFETCH(int, setting);
        QFETCH(int, explicitFormat);
        QFETCH(int, sent);
        PhoneBook s;
        // The format is a single digit, 0 or 1, so sent = 1 gives "07:01".
        const QString formatParam = QStringLiteral("07:0%1").arg(sent);
        {
            // The inner block bounds the life of the setting; the check after the block relies on
            // the destructor having run.
            const VCardSetting v{EVCard(setting)};
            // The card is asked for by its bare name, so the client has to stand in its folder
            // first.
            QVERIFY(s.client->gotoFolder(none, Path("telecom/pb")));
            // A negative value selects the overload without a format, the one that has to consult
            // the settings.
            auto card = explicitFormat < 0 ? s.client->openVCardForRead(none, QStringLiteral("2.vcf"))
                                           : s.client->openVCardForRead(none, QStringLiteral("2.vcf"), uint8_t(explicitFormat));
            QCOMPARE(readAll(*card), PhoneBookMode::vCard(QStringLiteral("telecom/pb"), QStringLiteral("2.vcf"), quint8(sent)));
            card->Dispose();
            // A single card is requested with the format alone, whereas the whole book below also
            // carries "04:ffff".
            QCOMPARE(s.lastParams(), QStringList{formatParam});

            // A whole book is named by its repository path, wherever the client stands.
            auto book = explicitFormat < 0 ? s.client->openPhonebookForRead(none, QStringLiteral("SIM1/telecom/pb.vcf"))
                                           : s.client->openPhonebookForRead(none, QStringLiteral("SIM1/telecom/pb.vcf"),
                                                                            uint8_t(explicitFormat));
            // Reading 100 bytes at a time checks that the content does not depend on how the
            // caller slices it.
            QCOMPARE(readAll(*book, 100), PhoneBookMode::wholeBook(QStringLiteral("SIM1/telecom/pb"), quint8(sent)));
            QCOMPARE(s.lastParams(), (QStringList{formatParam, "04:ffff"}));
            QCOMPARE(s.peer.request(s.peer.requestCount() - 1).packet.type(), QStringLiteral("x-bt/phonebook"));
        }
        // Outside the block the guard is gone and the default is back, whatever the row had set.
        QCOMPARE(BTSettings::pbap_vcard_version.load(), EVCard::VCARD21);
    }

    void formatFollowsTheSettingsAtEachCall() {
        PhoneBook s;
        QVERIFY(s.client->gotoFolder(none, Path("telecom/ich")));
        // No VCardSetting is alive yet, so this pull runs with the default, 2.1, and must send
        // format 0.
        QCOMPARE(readAll(*s.client->openVCardForRead(none, QStringLiteral("1.vcf"))),
                 PhoneBookMode::vCard(QStringLiteral("telecom/ich"), QStringLiteral("1.vcf"), 0));
        QCOMPARE(s.lastParams(), QStringList{"07:00"});
        {
            // Changed between two pulls on the same connection.
            VCardSetting v(EVCard::VCARD30);
            QCOMPARE(readAll(*s.client->openVCardForRead(none, QStringLiteral("1.vcf"))),
                     PhoneBookMode::vCard(QStringLiteral("telecom/ich"), QStringLiteral("1.vcf"), 1));
            QCOMPARE(s.lastParams(), QStringList{"07:01"});
            // Looking for the version line in the content shows that the peer acted on the format,
            // not merely that it was sent.
            QVERIFY(readAll(*s.client->openPhonebookForRead(none, QStringLiteral("telecom/cch.vcf"))).contains("VERSION:3.0"));
            QCOMPARE(s.lastParams(), (QStringList{"07:01", "04:ffff"}));
        }
        // The guard has ended, so the same client must fall back to 2.1. A format remembered from
        // connect time or from the previous pull would fail here.
        QVERIFY(readAll(*s.client->openPhonebookForRead(none, QStringLiteral("telecom/cch.vcf"))).contains("VERSION:2.1"));
        QCOMPARE(s.lastParams(), (QStringList{"07:00", "04:ffff"}));
    }

    void wholeBookOfEveryFolder() {
        PhoneBook s;
        for (const QString &folder : PhoneBookMode::cardFolders())
            QCOMPARE(readAll(*s.client->openPhonebookForRead(none, folder + QStringLiteral(".vcf"))),
                     PhoneBookMode::wholeBook(folder, 0));
        // No gotoFolder was called, and pulling books by their full path must leave the client at
        // the root, whose text is empty.
        QCOMPARE(Path::toText(s.client->getCurrentPath()), QString());
    }
};

QTEST_GUILESS_MAIN(BTPBAPClientTest)
#include "BTPBAPClient_test.moc"
