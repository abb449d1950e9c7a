// Folder navigation with SETPATH: the routes gotoFolder takes, cancellation during its steps, its
// wrapper error, and names that could never stand for one folder level.
#include "LIB/Bluetooth/Client/BTFTPClient.h"
#include "LIB/Bluetooth/Client/BTPBAPClient.h"
#include "Platform/Errors.h"
#include "support/FolderBrowsingMode.h"
#include "support/PhoneBookMode.h"
#include "support/ProfilePeer.h"

#include <QtTest>

using namespace Corvane::LIB;
using namespace Corvane::LIB::Bluetooth::Client;
using namespace TestSupport;

namespace {

// Default-constructed and tied to no source here; tests that cancel make a CancellationTokenSource
// of their own.
const Platform::CancellationToken none;

// A Folder Browsing peer over a tree of folders and a client connected to it at the root.
struct Browsing : ProfilePeer<BTFTPClient> {
    // Shared with the peer, so a test can ask the device side where it stands and compare that
    // with what the client believes.
    std::shared_ptr<FolderBrowsingMode> mode;
    explicit Browsing(std::shared_ptr<FolderBrowsingMode> m = std::make_shared<FolderBrowsingMode>())
        : ProfilePeer<BTFTPClient>(m), mode(std::move(m)) {
        QDir root(mode->root());
        // mkpath also makes missing parents, so "x/y" provides x as well. "A" stands beside "a"
        // for the route whose names differ only in case.
        for (const char *folder : {"a/b/c", "a/b/d", "a/c", "a/x", "b", "x/y", "A", "a/b/c/d"})
            root.mkpath(QLatin1String(folder));
    }
    // Kept out of the constructor so that a test can look at the client before it is connected,
    // and connect it again after a disconnect.
    void connect() { client->connect(none); }
    // The SETPATH requests since index from, one word each: "root", "back" or "enter NAME".
    QStringList steps(int from) const {
        QStringList out;
        const QList<ObexRequest> all = peer.requests();
        for (qsizetype i = from; i < all.size(); ++i) {
            const ObexRequest &r = all[i];
            const ObexHeader *name = r.find(Obex::Name);
            // The first extra byte of a SETPATH packet holds its flags: bit 0 asks to go up one
            // level, bit 1 forbids creating a missing folder. Any other opcode gets 0xFF, which
            // matches no step below and is reported as unexpected.
            const quint8 flags = r.opcode() == Obex::SetPath ? quint8(r.packet.extra.at(0)) : 0xFF;
            // The three steps differ in the Name header: present without text for the root, absent
            // for back, and filled for enter. A SETPATH that allows creation lacks bit 1 and ends
            // up as "unexpected", so a move that created folders would fail the comparison.
            if (flags == 0x02 && name && !name->textValue())
                out.append(QStringLiteral("root"));
            else if (flags == 0x03 && !name)
                out.append(QStringLiteral("back"));
            else if (flags == 0x02 && name && name->textValue() && !name->textValue()->isEmpty())
                out.append(QStringLiteral("enter ") + *name->textValue());
            else
                out.append(QStringLiteral("unexpected ") + QString::fromLatin1(r.raw.toHex(' ')));
        }
        return out;
    }
};

// Keeps apart what Path::toText merges: "(none)" means no current folder, and empty text means the
// root.
QString currentText(const BTGOEPClientNavigation &c) {
    const std::optional<Path> cur = c.getCurrentPath();
    return cur ? QString(*cur) : QStringLiteral("(none)");
}

// The complete text of the general error f raises, or what else happened.
template <typename F>
QString generalErrorOf(F &&f) {
    try {
        f();
    } catch (const Platform::Exception &e) {
        // The complete text starts with the kind of the error, such as "Exception: ", so comparing
        // it checks the kind as well as the message.
        return e.completeText();
    }
    return QStringLiteral("(no error)");
}

// Builds the error expected from gotoFolder. The path is written in full, with a slash at both
// ends, as in "/a/missing/", and the reason is the complete text of the inner error, including its
// kind.
QString wrapped(const char *cls, const QString &fullPath, const QString &reason) {
    return QStringLiteral("Exception: %1::gotoFolder - Can't move to requested folder \"%2\".\n\nReason:\n%3")
        .arg(QLatin1String(cls), fullPath, reason);
}

} // namespace

class BTGOEPClientNavigationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows follow one rule. With k leading levels in common, the back route costs one step for
    // each level of the start beyond k plus one for each level of the destination beyond k. The
    // root route costs one step plus every level of the destination. The shorter one is taken, and
    // a tie goes to the root route.
    void routes_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to"); // "(none)": an absent destination
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("same folder") << "a/b" << "a/b" << QStringList{};
        QTest::newRow("root to root") << "" << "" << QStringList{};
        // One common level: back costs 1 + 1 = 2 steps, the root route 1 + 2 = 3.
        QTest::newRow("sibling: back beats root") << "a/b" << "a/c" << QStringList{"back", "enter c"};
        QTest::newRow("tie of two: root route") << "a" << "b" << QStringList{"root", "enter b"};
        QTest::newRow("from the root: no root step") << "" << "x/y" << QStringList{"enter x", "enter y"};
        // One common level again, but back costs 2 + 1 = 3 and the root route 1 + 2 = 3, so the
        // tie decides for the root.
        QTest::newRow("tie of three: root route") << "a/b/c" << "a/x" << QStringList{"root", "enter a", "enter x"};
        QTest::newRow("cousin: back route") << "a/b/c" << "a/b/d" << QStringList{"back", "enter d"};
        QTest::newRow("to the root") << "a/b" << "" << QStringList{"root"};
        QTest::newRow("absent destination is the root") << "a/b" << "(none)" << QStringList{"root"};
        // One back step would do as well; at one step each, the root step wins.
        QTest::newRow("one up from one level: tie") << "a" << "" << QStringList{"root"};
        QTest::newRow("parent") << "a/b" << "a" << QStringList{"back"};
        QTest::newRow("child") << "a" << "a/b" << QStringList{"enter b"};
        QTest::newRow("deeper") << "a/b" << "a/b/c/d" << QStringList{"enter c", "enter d"};
        QTest::newRow("far away") << "a/b/c" << "x" << QStringList{"root", "enter x"};
        // If case were ignored, the client would take itself to be there already and send nothing.
        QTest::newRow("case differs: no common level") << "a" << "A" << QStringList{"root", "enter A"};
        // Two common levels: back costs 2 + 1 = 3 steps, the root route 1 + 3 = 4.
        QTest::newRow("up two, down one") << "a/b/c/d" << "a/b/d" << QStringList{"back", "back", "enter d"};
    }

    void routes() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, steps);
        Browsing s;
        s.connect();
        QVERIFY(s.client->gotoFolder(none, Path(from)));
        QCOMPARE(currentText(*s.client), from);
        // Counted after the move to the start folder, so that the steps compared belong to the
        // second move alone.
        const int before = s.peer.requestCount();
        const std::optional<Path> destination = to == QLatin1String("(none)") ? std::nullopt : std::optional<Path>(to);
        QVERIFY(s.client->gotoFolder(none, destination));
        QCOMPARE(s.steps(before), steps);
        // An absent destination gives empty text, the same as the root, so one expected value
        // serves both cases.
        const QString reached = Path::toText(destination);
        QCOMPARE(currentText(*s.client), reached);
        // The client's own record and the device's real position are checked separately, since a
        // wrong step could change one without the other.
        QCOMPARE(s.mode->currentFolder(), reached);
    }

    void alreadyThereSendsNothingEvenWhenCancelled() {
        Browsing s;
        s.connect();
        QVERIFY(s.client->gotoFolder(none, Path("a/b")));
        Platform::CancellationTokenSource cts;
        cts.Cancel();
        const int before = s.peer.requestCount();
        // Being there already is tested before the token, so the result is true although the token
        // is cancelled.
        QVERIFY(s.client->gotoFolder(cts.Token(), Path("a/b")));
        // Elsewhere, a cancelled move gives false before its first step.
        QVERIFY(!s.client->gotoFolder(cts.Token(), Path("a")));
        // One comparison covers both calls: neither the move that was not needed nor the cancelled
        // one sent a request.
        QCOMPARE(s.peer.requestCount(), before);
        QCOMPARE(currentText(*s.client), QStringLiteral("a/b"));
    }

    // A cancel that reaches the client while the device answers a step ends the wait at once: the
    // move gives false and the client is closed, remembering the folder the device last confirmed.
    void cancellationWhileTheDeviceAnswersAStep_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("cancelDuring"); // the SETPATH step of the move the device holds at the cancel
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("device");
        // The route is root, enter a, enter x. The device carries out the first step, but the
        // client never takes in its answer, so it still remembers a/b/c while the device is at the
        // root.
        QTest::newRow("the root step") << "a/b/c" << "a/x" << 1 << "a/b/c" << "";
        // Here the root step was confirmed and entering a was not: the client remembers the root
        // and the device stands in a.
        QTest::newRow("entering a") << "a/b/c" << "a/x" << 2 << "" << "a";
        QTest::newRow("the first back step") << "a/b/c/d" << "a/b/d" << 1 << "a/b/c/d" << "a/b/c";
        // The first back step was confirmed, which gives a/b/c; the device has gone on to a/b.
        QTest::newRow("the second back step") << "a/b/c/d" << "a/b/d" << 2 << "a/b/c" << "a/b";
    }

    void cancellationWhileTheDeviceAnswersAStep() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, cancelDuring);
        QFETCH(QString, remembered);
        QFETCH(QString, device);
        Browsing s;
        s.connect();
        QVERIFY(s.client->gotoFolder(none, Path(from)));
        Platform::CancellationTokenSource cts;
        std::atomic<int> seen{0};
        // Installed after the setup move, so seen counts only the SETPATH steps of the move under
        // test, starting at 1.
        s.peer.setHandler([&](const ObexRequest &r, const ObexPeerSession &) -> std::optional<ObexResponse> {
            if (r.opcode() == Obex::SetPath && ++seen == cancelDuring)
                cts.Cancel();
            // No response of its own: the device still carries out the step, which is why its
            // folder runs one step ahead of the client's.
            return std::nullopt;
        });
        const int before = s.peer.requestCount();
        QVERIFY(!s.client->gotoFolder(cts.Token(), Path(to)));
        // The step being answered is the last request; nothing more is sent once the cancel is
        // noticed.
        QCOMPARE(s.peer.requestCount() - before, cancelDuring);
        QVERIFY(s.client->isClosed());
        QCOMPARE(currentText(*s.client), remembered);
        QVERIFY(s.peer.waitForClosedConnections(1)); // the device has finished with the step
        QCOMPARE(s.mode->currentFolder(), device);
    }

    void wrapperErrorOnNotFound() {
        Browsing s;
        s.connect();
        const QString text = generalErrorOf([&] { s.client->gotoFolder(none, Path("a/missing")); });
        // Entering a succeeds and entering missing fails. The wrapper names the whole destination,
        // while the reason names the single step that was refused.
        QCOMPARE(text, wrapped("BTFTPClient", QStringLiteral("/a/missing/"),
                               QStringLiteral("Exception: BTFTPClient::enterFolder - Negative response from remote side: NOT FOUND (0xC4).")));
        // The folder the device last confirmed.
        QCOMPARE(currentText(*s.client), QStringLiteral("a"));
    }

    void wrapperNamesTheClientClass() {
        // A second client class shows that the prefix of both the wrapper and the inner error
        // follows the actual class of the client.
        ProfilePeer<BTPBAPClient> s(std::make_shared<PhoneBookMode>());
        s.client->connect(none);
        QCOMPARE(generalErrorOf([&] { s.client->gotoFolder(none, Path("telecom/nothere")); }),
                 wrapped("BTPBAPClient", QStringLiteral("/telecom/nothere/"),
                         QStringLiteral("Exception: BTPBAPClient::enterFolder - Negative response from remote side: NOT FOUND (0xC4).")));
    }

    void wrapperErrorOnBrokenLink() {
        Browsing s;
        s.connect();
        // From a to b/x both routes cost three steps, so the tie picks the root route: the root
        // step gets the second answer, and entering b meets the closed link.
        s.peer.closeAfterResponses(2); // entering a and the root step are answered, then the link goes
        QVERIFY(s.client->gotoFolder(none, Path("a")));
        const QString text = generalErrorOf([&] { s.client->gotoFolder(none, Path("b/x")); });
        // Only the wrapper is compared; the wording of the reason is left open.
        QVERIFY2(text.startsWith(QStringLiteral("Exception: BTFTPClient::gotoFolder - Can't move to requested folder \"/b/x/\".\n\nReason:\n")),
                 qPrintable(text));
        // The root step was still confirmed, so the client remembers the root and not a.
        QCOMPARE(currentText(*s.client), QStringLiteral(""));
    }

    void currentPathFollowsTheConnection() {
        Browsing s;
        QCOMPARE(currentText(*s.client), QStringLiteral("(none)"));
        const QString noFolder =
            QStringLiteral("NullReferenceException: BTFTPClient::gotoFolder - The client has no current folder: it is not connected.");
        QCOMPARE(generalErrorOf([&] { s.client->gotoFolder(none, Path("a")); }), wrapped("BTFTPClient", QStringLiteral("/a/"), noFolder));
        // Current folder and destination are both absent here, yet this does not count as being
        // there already: without a connection even a move to the root is an error.
        QCOMPARE(generalErrorOf([&] { s.client->gotoFolder(none, std::nullopt); }), wrapped("BTFTPClient", QStringLiteral("/"), noFolder));
        s.connect();
        QCOMPARE(currentText(*s.client), QStringLiteral(""));
        QVERIFY(s.client->gotoFolder(none, Path("a/b")));
        s.client->disconnect(none);
        QCOMPARE(currentText(*s.client), QStringLiteral("(none)"));
        // A disconnect must bring back the state from before the first connection, with the same
        // error.
        QCOMPARE(generalErrorOf([&] { s.client->gotoFolder(none, Path("a")); }), wrapped("BTFTPClient", QStringLiteral("/a/"), noFolder));
        // A new connection starts at the root again.
        s.connect();
        // The folder a/b from the earlier connection must not carry over, since the device starts
        // at the root too.
        QCOMPARE(currentText(*s.client), QStringLiteral(""));
    }

    void stepsOnTheirOwn() {
        Browsing s;
        s.connect();
        s.client->enterFolder(none, QStringLiteral("a"));
        s.client->enterFolder(none, QStringLiteral("b"));
        QCOMPARE(currentText(*s.client), QStringLiteral("a/b"));
        s.client->backFolder(none);
        QCOMPARE(currentText(*s.client), QStringLiteral("a"));
        // Leaves the client at the root, which the next check needs: with no level above it, the
        // device refuses to go back.
        s.client->rootFolder(none);
        QCOMPARE(currentText(*s.client), QStringLiteral(""));
        // Refusals reach the caller unwrapped, and the current folder stays where the device stands.
        QCOMPARE(generalErrorOf([&] { s.client->backFolder(none); }),
                 QStringLiteral("Exception: BTFTPClient::backFolder - Negative response from remote side: FORBIDDEN (0xC3)."));
        QCOMPARE(generalErrorOf([&] { s.client->enterFolder(none, QStringLiteral("nothere")); }),
                 QStringLiteral("Exception: BTFTPClient::enterFolder - Negative response from remote side: NOT FOUND (0xC4)."));
        // No opcode is given, so the next request is refused whatever it is; here that is the root
        // step.
        s.peer.failNext(Obex::InternalServerError);
        QCOMPARE(generalErrorOf([&] { s.client->rootFolder(none); }),
                 QStringLiteral("Exception: BTFTPClient::rootFolder - Negative response from remote side: INTERNAL SERVER ERROR (0xD0)."));
        // Three refusals in a row have moved neither side.
        QCOMPARE(currentText(*s.client), QStringLiteral(""));
        QCOMPARE(s.mode->currentFolder(), QStringLiteral(""));
    }

    // An empty Name means "the root" to a device, and a name holding "/" is no single level: either
    // would leave the client believing it stands elsewhere than the device does.
    void enterRefusesNamesThatAreNoLevel_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("message");
        const QString empty = QStringLiteral("BTFTPClient::enterFolder - Given name is null or empty.");
        QTest::newRow("absent") << std::optional<QString>() << empty;
        QTest::newRow("empty") << std::optional<QString>(QString()) << empty;
        QTest::newRow("two levels") << std::optional<QString>(QStringLiteral("a/b"))
                                    << QStringLiteral("BTFTPClient::enterFolder - Given name holds \"/\".");
        QTest::newRow("a slash alone") << std::optional<QString>(QStringLiteral("/"))
                                       << QStringLiteral("BTFTPClient::enterFolder - Given name holds \"/\".");
    }

    void enterRefusesNamesThatAreNoLevel() {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, message);
        Browsing s;
        s.connect();
        // Starts below the root on purpose: if an empty name were sent and taken as "the root",
        // the folder would change from a and the last checks would notice.
        s.client->enterFolder(none, QStringLiteral("a"));
        const int before = s.peer.requestCount();
        try {
            s.client->enterFolder(none, name);
            QFAIL("no error");
        } catch (const Platform::ArgumentException &e) {
            // The kind is the plain ArgumentException for an absent or empty name too, whereas
            // createFolder and Delete raise ArgumentNullException for those.
            QCOMPARE(e.kindName(), QStringLiteral("ArgumentException"));
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(s.peer.requestCount(), before);
        QCOMPARE(currentText(*s.client), QStringLiteral("a"));
        QCOMPARE(s.mode->currentFolder(), QStringLiteral("a"));
    }

    void gotoRefusesAnEmptyLevelBeforeMoving_data() {
        QTest::addColumn<QString>("to");
        QTest::newRow("inner") << "x//y";
        // Shares the level a with the current folder a/b, so the route would begin with a back
        // step. The empty level has to be found before that step is sent.
        QTest::newRow("after a common level") << "a//b";
        QTest::newRow("three slashes") << "a///b";
    }

    void gotoRefusesAnEmptyLevelBeforeMoving() {
        QFETCH(QString, to);
        Browsing s;
        s.connect();
        QVERIFY(s.client->gotoFolder(none, Path("a/b")));
        const int before = s.peer.requestCount();
        // The reason carries the name of enterFolder, although no step has been sent by then.
        QCOMPARE(generalErrorOf([&] { s.client->gotoFolder(none, Path(to)); }),
                 wrapped("BTFTPClient", Path(to).FullPath(),
                         QStringLiteral("ArgumentException: BTFTPClient::enterFolder - Given name is null or empty.")));
        QCOMPARE(s.peer.requestCount(), before);
        // Checking the levels only while walking would leave the client partway, for example in a
        // after the back step towards "a//b".
        QCOMPARE(currentText(*s.client), QStringLiteral("a/b"));
    }
};

QTEST_GUILESS_MAIN(BTGOEPClientNavigationTest)
#include "BTGOEPClientNavigation_test.moc"
