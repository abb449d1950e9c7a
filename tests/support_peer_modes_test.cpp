// The peer's three service modes (Folder Browsing, Phone Book Access, Object Push), driven over raw
// sockets with hand-built packets.
#include <QtTest>

#include "support/FolderBrowsingMode.h"
#include "support/ObexTestPeer.h"
#include "support/ObjectPushMode.h"
#include "support/PhoneBookMode.h"
#include "support/RawObexClient.h"

using namespace TestSupport;

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }
ObexHeader name(const QString &text) { return ObexHeader::text(Obex::Name, text); }
// OBEX sends the Type value as ASCII with its closing zero byte inside the header, so the zero is
// appended here and callers pass the bare text.
ObexHeader type(const char *text) { return ObexHeader::bytes(Obex::Type, QByteArray(text) + '\0'); }
ObexHeader body(const QByteArray &data) { return ObexHeader::bytes(Obex::Body, data); }
ObexHeader endOfBody(const QByteArray &data) { return ObexHeader::bytes(Obex::EndOfBody, data); }
ObexHeader appParams(const QByteArray &data) { return ObexHeader::bytes(Obex::AppParameters, data); }
// The two bytes that stand between the length of a SETPATH packet and its headers: the flags, then
// a constants byte that is zero. Flags 2 give 02 00.
QByteArray setpathFlags(quint8 flags) { return QByteArray(1, char(flags)) + '\0'; }

// One client connection to a peer serving a mode; every request goes with the Connection ID first.
class Session {
public:
    // Members are initialised in the order of their declaration, so the peer exists by the time
    // servePort uses it, and the client connects to the port that servePort returns. Declaring
    // m_client above peer would break this.
    explicit Session(std::shared_ptr<ObexPeerMode> mode, quint16 clientMax = 0x2000)
        : m_clientMax(clientMax), m_client(servePort(mode)) {}

    // The mode is in place before the client connects.
    quint16 servePort(std::shared_ptr<ObexPeerMode> mode) {
        peer.setMode(std::move(mode));
        return peer.port();
    }

    // Goes through send and not op, because a CONNECT carries no Connection ID. Four bytes
    // (version, flags, maximum packet size) come before the headers of the response, hence the 4.
    // A response without an ID leaves the earlier m_id in place, so a refused CONNECT does not
    // clear it.
    ObexPacket connect(const QList<ObexHeader> &headers) {
        QByteArray extra = ObexWire::connectExtra(m_clientMax);
        ObexPacket response = send(Obex::Connect, extra, headers, 4);
        if (const ObexHeader *id = response.find(Obex::ConnectionId))
            m_id = id->u32Value();
        return response;
    }
    // A request of an operation: Connection ID (when one was given), then the headers.
    ObexPacket op(quint8 opcode, QList<ObexHeader> headers, const QByteArray &extra = {}) {
        // OBEX wants the Connection ID as the first header of a request, so it is prepended
        // whatever the caller passed.
        if (m_id)
            headers.prepend(ObexHeader::u32(Obex::ConnectionId, *m_id));
        return send(opcode, extra, headers);
    }
    // One request and its one response, with nothing added to the headers. An undecodable response
    // only logs a warning; the packet is still returned, and it is the caller's comparison that
    // has to fail. The raw size goes into m_largest even then, as the chunk test needs the sizes
    // seen on the wire.
    ObexPacket send(quint8 opcode, const QByteArray &extra, const QList<ObexHeader> &headers, int responseExtra = 0) {
        const QByteArray raw = m_client.exchange(ObexWire::encodePacket(opcode, extra, headers));
        ObexPacket packet;
        QString error;
        if (!ObexWire::decodeResponse(raw, responseExtra, &packet, &error))
            qWarning("undecodable response %s: %s", raw.toHex().constData(), qPrintable(error));
        m_largest = std::max<qsizetype>(m_largest, raw.size());
        return packet;
    }
    // Without a folder no Name header is sent at all, while an empty folder name sends a Name
    // header holding empty text. These are two different packets, and the folder tests use both.
    quint8 setpath(quint8 flags, const std::optional<QString> &folder) {
        return op(Obex::SetPath, folder ? QList<ObexHeader>{name(*folder)} : QList<ObexHeader>{}, setpathFlags(flags)).opcode;
    }
    // A whole GET: first request with headers, continuations until the final response.
    QByteArray get(const QList<ObexHeader> &headers, quint8 *code, QList<ObexPacket> *responses = nullptr) {
        // Only the first request names the object and carries the Connection ID. The continuations
        // are bare three-byte packets, 83 00 03, that the peer must match to the running
        // operation. Any code other than Continue ends the loop, so an error comes back in *code
        // together with whatever data had arrived before it.
        ObexPacket response = op(Obex::GetFinal, headers);
        QByteArray data;
        for (;;) {
            if (responses)
                responses->append(response);
            // A response may have no body, as an error usually does; it then adds nothing.
            data += response.body().value_or(QByteArray());
            if (response.opcode != Obex::Continue)
                break;
            response = send(Obex::GetFinal, {}, {});
        }
        *code = response.opcode;
        return data;
    }

    // Must stay above m_client, which is built from this peer's port.
    ObexTestPeer peer;
    quint16 m_clientMax;
    RawObexClient m_client;
    std::optional<quint32> m_id;
    // Size in bytes of the largest response so far, over all requests of the session.
    qsizetype m_largest = 0;
};

const QByteArray kFtpTarget = ObexWire::target(FolderBrowsingMode::TargetHex);
const QByteArray kPbapTarget = ObexWire::target(PhoneBookMode::TargetHex);

// QVERIFY returns from this helper only: a failed open is recorded as a failure, but the calling
// test runs on. The data is flushed when the QFile goes out of scope.
void writeFile(const QString &path, const QByteArray &data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

class SupportPeerModesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folderConnectNeedsTargetAndConnectionId() {
        auto mode = std::make_shared<FolderBrowsingMode>();
        Session s(mode);
        // Set before the CONNECT, whose answer hands the ID out.
        s.peer.setConnectionId(0x2A);
        // The refusal leaves the connection usable: the next CONNECT goes over the same socket and
        // succeeds.
        QCOMPARE(s.connect({}).opcode, Obex::ServiceUnavailable);
        const ObexPacket ok = s.connect({ObexHeader::bytes(Obex::Target, kFtpTarget)});
        QCOMPARE(ok.opcode, Obex::Success);
        // Version 1.0 (10), flags 00 and a maximum packet size of FFFF, 65535 bytes.
        QCOMPARE(ok.extra, hex("1000FFFF"));
        QCOMPARE(ok.find(Obex::ConnectionId)->u32Value(), 0x2Au);
        // Who repeats the Target, which tells the client that the service it asked for is the one
        // answering.
        QCOMPARE(ok.find(Obex::Who)->value(), kFtpTarget);
        // Without the Connection ID, or with another one, the session is not named.
        QCOMPARE(s.send(Obex::SetPath, setpathFlags(2), {name(QString())}).opcode, Obex::ServiceUnavailable);
        // A wrong ID, 7 where 0x2A was given, is refused just as a missing one is.
        QCOMPARE(s.send(Obex::SetPath, setpathFlags(2), {ObexHeader::u32(Obex::ConnectionId, 7), name(QString())}).opcode,
                 Obex::ServiceUnavailable);
        QCOMPARE(s.setpath(2, QString()), Obex::Success);
        QCOMPARE(s.op(Obex::Disconnect, {}).opcode, Obex::Success);
    }

    // Flag bit 1 asks to go up one level and bit 2 forbids creating, so 3 is the usual step back
    // and 0 creates what is missing. The codes are final responses: A0 success, C3 forbidden, C4
    // not found. One code is expected for each step.
    void folderSetpath_data() {
        QTest::addColumn<QStringList>("steps"); // flags:name, name "-" for none
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("finalFolder");
        QTest::newRow("enter and back") << QStringList{"2:docs", "2:inner", "3:-"} << QList<int>{0xA0, 0xA0, 0xA0} << "docs";
        QTest::newRow("root by empty name") << QStringList{"2:docs", "2:"} << QList<int>{0xA0, 0xA0} << "";
        QTest::newRow("root without name") << QStringList{"2:docs", "2:-"} << QList<int>{0xA0, 0xA0} << "";
        QTest::newRow("back at root") << QStringList{"3:-"} << QList<int>{0xC3} << "";
        QTest::newRow("missing, do not create") << QStringList{"2:nothere"} << QList<int>{0xC4} << "";
        QTest::newRow("create") << QStringList{"0:made", "0:deeper"} << QList<int>{0xA0, 0xA0} << "made/deeper";
        QTest::newRow("create existing enters") << QStringList{"0:docs"} << QList<int>{0xA0} << "docs";
        QTest::newRow("dot dot") << QStringList{"2:docs", "2:.."} << QList<int>{0xA0, 0xC3} << "docs";
        // A name is a single folder, so any slash is refused. That holds for docs/inner too,
        // although the test creates this folder: it has to be entered in two steps.
        QTest::newRow("slash") << QStringList{"2:docs/inner", "0:../x", "0:/tmp"} << QList<int>{0xC3, 0xC3, 0xC3} << "";
        // The name exists but is a file, which gives C3 and not the C4 of a missing name.
        QTest::newRow("file") << QStringList{"2:a.txt"} << QList<int>{0xC3} << "";
    }
    void folderSetpath() {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, codes);
        QFETCH(QString, finalFolder);
        auto mode = std::make_shared<FolderBrowsingMode>();
        QDir root(mode->root());
        QVERIFY(root.mkpath(QStringLiteral("docs/inner")));
        writeFile(root.filePath(QStringLiteral("a.txt")), "a");
        // The served root lives in the shared temporary folder: judge "../x" by whether it appeared.
        const QString outside = QDir(mode->root() + QStringLiteral("/..")).filePath(QStringLiteral("x"));
        const bool outsideExisted = QFileInfo::exists(outside);
        Session s(mode);
        QCOMPARE(s.connect({ObexHeader::bytes(Obex::Target, kFtpTarget)}).opcode, Obex::Success);
        for (int i = 0; i < steps.size(); ++i) {
            // Everything after the first colon is the name. "2:" gives an empty name and so an
            // empty Name header; "3:-" gives flags 3 and no Name header at all.
            const QString folder = steps[i].section(QLatin1Char(':'), 1);
            const quint8 flags = quint8(steps[i].section(QLatin1Char(':'), 0, 0).toInt());
            QCOMPARE(int(s.setpath(flags, folder == QLatin1String("-") ? std::nullopt : std::optional(folder))), codes[i]);
        }
        // A refused step must leave the folder where it was: after docs and then a refused dot
        // dot, the folder is still docs.
        QCOMPARE(mode->currentFolder(), finalFolder);
        // Looks at the disk as well, which proves for made/deeper that the folders were really
        // created. An empty finalFolder stands for the root itself.
        QVERIFY(QFileInfo(root.filePath(finalFolder)).isDir());
        QCOMPARE(QFileInfo::exists(outside), outsideExisted);
    }

    void folderListingDocument() {
        auto mode = std::make_shared<FolderBrowsingMode>();
        QDir root(mode->root());
        QVERIFY(root.mkpath(QStringLiteral("docs")));
        // The ampersand must be escaped in the XML, or the reader below stops with an error. The
        // five bytes are the size expected in the listing.
        writeFile(root.filePath(QStringLiteral("docs/b & c.txt")), "12345");
        const QDateTime when(QDate(2016, 1, 31), QTime(23, 59, 59), Qt::UTC);
        QFile stamped(root.filePath(QStringLiteral("docs/b & c.txt")));
        // A fixed modification time in UTC makes the expected text the same in every time zone:
        // 20160131T235959Z.
        QVERIFY(stamped.open(QIODevice::ReadWrite) && stamped.setFileTime(when, QFileDevice::FileModificationTime));
        stamped.close();
        Session s(mode);
        s.connect({ObexHeader::bytes(Obex::Target, kFtpTarget)});
        quint8 code = 0;
        const QByteArray atRoot = s.get({type("x-obex/folder-listing")}, &code);
        QCOMPARE(code, Obex::Success);
        // Nothing lies above the root as far as the client is concerned, so its listing must not
        // offer a way up.
        QVERIFY(!atRoot.contains("parent-folder"));
        QVERIFY(atRoot.contains("<folder name=\"docs\""));
        QCOMPARE(s.setpath(2, QStringLiteral("docs")), Obex::Success);
        const QByteArray inDocs = s.get({type("x-obex/folder-listing")}, &code);
        QXmlStreamReader xml(inDocs);
        QStringList seen;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            seen << xml.name().toString();
            if (xml.name() == QLatin1String("file")) {
                QCOMPARE(xml.attributes().value("name").toString(), QStringLiteral("b & c.txt"));
                QCOMPARE(xml.attributes().value("size").toString(), QStringLiteral("5"));
                QCOMPARE(xml.attributes().value("modified").toString(), QStringLiteral("20160131T235959Z"));
                QCOMPARE(xml.attributes().value("user-perm").toString(), QStringLiteral("RWD"));
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Compares the start elements in document order, so an extra or missing entry fails too,
        // not only a wrong attribute.
        QCOMPARE(seen, (QStringList{"folder-listing", "parent-folder", "file"}));
        // A listing of a named sub-folder gives the same document as standing in it.
        QCOMPARE(s.setpath(2, QString()), Obex::Success);
        QCOMPARE(s.get({name(QStringLiteral("docs")), type("x-obex/folder-listing")}, &code), inDocs);
    }

    void folderGetInChunksOfTheClientMaximum() {
        auto mode = std::make_shared<FolderBrowsingMode>();
        QByteArray data;
        // Running letters instead of one repeated byte, so that chunks joined in the wrong order
        // would not compare equal.
        for (int i = 0; i < 3000; ++i)
            data.append(char('a' + i % 26));
        writeFile(QDir(mode->root()).filePath(QStringLiteral("big.bin")), data);
        // The client announces 300 bytes as its maximum, and the peer has to cut its responses to
        // that.
        Session s(mode, 300);
        s.connect({ObexHeader::bytes(Obex::Target, kFtpTarget)});
        quint8 code = 0;
        QList<ObexPacket> responses;
        QCOMPARE(s.get({name(QStringLiteral("big.bin"))}, &code, &responses), data);
        QCOMPARE(code, Obex::Success);
        // Of 300 bytes, three go to the packet's opcode and length and three to the body header,
        // which leaves at most 294 for data. 3000 bytes divided by 294 is a little over 10, so at
        // least 11 responses are needed.
        QVERIFY(responses.size() >= 11);
        QCOMPARE(responses.first().find(Obex::Length)->u32Value(), 3000u);
        // Exactly 300 and not merely below it: the peer neither exceeds the client's maximum nor
        // wastes room in its fullest packet.
        QCOMPARE(s.m_largest, qsizetype(300));
        // A missing object is answered with an error and no data, and the session is still good
        // for this second GET.
        QCOMPARE(s.get({name(QStringLiteral("none.bin"))}, &code), QByteArray());
        QCOMPARE(code, Obex::NotFound);
    }

    void folderPutCommitsOnlyAtTheFinalPacket() {
        auto mode = std::make_shared<FolderBrowsingMode>();
        const QDir root(mode->root());
        Session s(mode);
        s.connect({ObexHeader::bytes(Obex::Target, kFtpTarget)});
        // The name and the length go with the first packet only. The later packets use send,
        // without a Connection ID, and belong to the operation this one opened. The length of 6 is
        // that of abc and def together.
        QCOMPARE(s.op(Obex::Put, {name(QStringLiteral("up.txt")), ObexHeader::u32(Obex::Length, 6), body({})}).opcode,
                 Obex::Continue);
        QCOMPARE(s.send(Obex::Put, {}, {body("abc")}).opcode, Obex::Continue);
        // Data has arrived, yet no file may show up under its final name before the final packet.
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("up.txt"))));
        QCOMPARE(s.send(Obex::PutFinal, {}, {endOfBody("def")}).opcode, Obex::Success);
        QFile up(root.filePath(QStringLiteral("up.txt")));
        QVERIFY(up.open(QIODevice::ReadOnly));
        QCOMPARE(up.readAll(), QByteArray("abcdef"));
        // ABORT drops the partial object.
        QCOMPARE(s.op(Obex::Put, {name(QStringLiteral("half.txt")), body("xyz")}).opcode, Obex::Continue);
        QCOMPARE(s.op(Obex::Abort, {}).opcode, Obex::Success);
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("half.txt"))));
        // Names never leave the root.
        QCOMPARE(s.op(Obex::PutFinal, {name(QStringLiteral("../escape.txt")), endOfBody("x")}).opcode, Obex::Forbidden);
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("../escape.txt"))));
        // An empty object is still an object.
        QCOMPARE(s.op(Obex::Put, {name(QStringLiteral("empty.txt")), body({})}).opcode, Obex::Continue);
        // The empty End of Body header matters: a final PUT with a name and no body header at all
        // is a delete request, as the delete test shows.
        QCOMPARE(s.send(Obex::PutFinal, {}, {endOfBody({})}).opcode, Obex::Success);
        QCOMPARE(QFileInfo(root.filePath(QStringLiteral("empty.txt"))).size(), 0);
    }

    // The last column tells whether the target exists after the request, whatever the code was.
    // The missing entry is therefore false, and the parent is true because the folder above the
    // root stays.
    void folderDelete_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("remains");
        QTest::newRow("file") << "a.txt" << 0xA0 << false;
        QTest::newRow("empty folder") << "empty" << 0xA0 << false;
        // CC is Precondition Failed: a folder with something in it is not deleted along with its
        // contents.
        QTest::newRow("full folder") << "full" << 0xCC << true;
        QTest::newRow("missing") << "nothere" << 0xC4 << false;
        QTest::newRow("parent") << ".." << 0xC3 << true;
    }
    void folderDelete() {
        QFETCH(QString, target);
        QFETCH(int, code);
        QFETCH(bool, remains);
        auto mode = std::make_shared<FolderBrowsingMode>();
        QDir root(mode->root());
        QVERIFY(root.mkpath(QStringLiteral("empty")) && root.mkpath(QStringLiteral("full")));
        writeFile(root.filePath(QStringLiteral("a.txt")), "a");
        writeFile(root.filePath(QStringLiteral("full/b.txt")), "b");
        Session s(mode);
        s.connect({ObexHeader::bytes(Obex::Target, kFtpTarget)});
        // A final PUT with a Name and neither Body nor End of Body is how OBEX asks for a delete.
        QCOMPARE(int(s.op(Obex::PutFinal, {name(target)}).opcode), code);
        QCOMPARE(QFileInfo::exists(root.filePath(target)), remains);
    }

    void failNextAnswersANonFinalPut() {
        auto mode = std::make_shared<FolderBrowsingMode>();
        Session s(mode);
        s.connect({ObexHeader::bytes(Obex::Target, kFtpTarget)});
        QCOMPARE(s.op(Obex::Put, {name(QStringLiteral("f.txt")), body({})}).opcode, Obex::Continue);
        // Armed for the non-final opcode, after the first packet was accepted, so the error
        // strikes in the middle of the upload.
        s.peer.failNext(Obex::InternalServerError, Obex::Put);
        QCOMPARE(s.send(Obex::Put, {}, {body("abc")}).opcode, Obex::InternalServerError);
        // The error ended the upload: the late final packet belongs to no operation and commits nothing.
        QCOMPARE(s.send(Obex::PutFinal, {}, {endOfBody("def")}).opcode, Obex::ServiceUnavailable);
        QVERIFY(!QFileInfo::exists(QDir(mode->root()).filePath(QStringLiteral("f.txt"))));
    }

    void phoneBookListingAfterSetpath() {
        auto mode = std::make_shared<PhoneBookMode>();
        Session s(mode);
        QCOMPARE(s.connect({ObexHeader::bytes(Obex::Target, kPbapTarget)}).find(Obex::Who)->value(), kPbapTarget);
        QCOMPARE(s.setpath(2, QStringLiteral("telecom")), Obex::Success);
        QCOMPARE(mode->currentFolder(), QStringLiteral("telecom"));
        quint8 code = 0;
        // Tag, length, value triplets: tag 01 with one byte 00 (order), then tag 04 with two bytes
        // FFFF (maximum list count, here 65535).
        const QByteArray params = hex("0101000402FFFF");
        const QByteArray listing = s.get({name(QStringLiteral("pb")), type("x-bt/vcard-listing"), appParams(params)}, &code);
        QCOMPARE(code, Obex::Success);
        // The expected listing comes from the mode's own code, so the two checks after it look for
        // fixed text that does not depend on it.
        QCOMPARE(listing, PhoneBookMode::vCardListing(QStringLiteral("telecom/pb")));
        QVERIFY(listing.contains("<card handle=\"1.vcf\" name=\"Doe;John\"/>"));
        QVERIFY(listing.contains("<!DOCTYPE vcard-listing"));
        // The parameters are kept byte for byte.
        const ObexRequest get = s.peer.requests().last();
        QCOMPARE(get.find(Obex::AppParameters)->value(), params);
        QCOMPARE(get.appParams(), (QList<ObexAppParam>{{1, hex("00")}, {4, hex("FFFF")}}));
        // Size only.
        QList<ObexPacket> responses;
        // A maximum list count of 0 asks for the number of entries instead of the entries, so the
        // body stays empty.
        QCOMPARE(s.get({name(QStringLiteral("ich")), type("x-bt/vcard-listing"), appParams(hex("04020000"))}, &code, &responses),
                 QByteArray());
        // Tag 08 with two bytes is the phone book size, here 2.
        QCOMPARE(responses.first().find(Obex::AppParameters)->value(), hex("08020002"));
        // No SIM2 on this device; SIM1 is there.
        QCOMPARE(s.setpath(2, QString()), Obex::Success);
        QCOMPARE(s.setpath(2, QStringLiteral("SIM2")), Obex::NotFound);
        QCOMPARE(s.setpath(2, QStringLiteral("SIM1")), Obex::Success);
        QCOMPARE(s.setpath(2, QStringLiteral("telecom")), Obex::Success);
        QCOMPARE(s.setpath(2, QStringLiteral("nothere")), Obex::NotFound);
        // The refused step to nothere left the folder as it was.
        QCOMPARE(mode->currentFolder(), QStringLiteral("SIM1/telecom"));
    }

    // Tag 07 picks the card format: 00 for vCard 2.1 and 01 for 3.0. A whole phone book is named
    // by its full path from the root, so no folder is entered first; a single card is named by its
    // handle inside the folder entered before.
    void phoneBookPulls_data() {
        QTest::addColumn<QString>("folder"); // entered by SETPATH before the GET ("" for none)
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QByteArray>("objectType");
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<QByteArray>("expected");
        // The SIM phone book pulled whole is its cards one after the other, 0.vcf first, with
        // nothing between them.
        const QByteArray both21 = PhoneBookMode::vCard("SIM1/telecom/pb", "0.vcf", 0) + PhoneBookMode::vCard("SIM1/telecom/pb", "1.vcf", 0);
        QTest::newRow("phonebook 2.1") << "" << "SIM1/telecom/pb.vcf" << QByteArray("x-bt/phonebook") << hex("0701000402FFFF") << both21;
        QTest::newRow("phonebook 3.0") << "" << "SIM1/telecom/ich.vcf" << QByteArray("x-bt/phonebook") << hex("0701010402FFFF")
                                      << PhoneBookMode::vCard("SIM1/telecom/ich", "1.vcf", 1);
        QTest::newRow("vcard 3.0") << "telecom/pb" << "2.vcf" << QByteArray("x-bt/vcard") << hex("070101")
                                  << PhoneBookMode::vCard("telecom/pb", "2.vcf", 1);
        QTest::newRow("vcard 2.1") << "telecom/mch" << "1.vcf" << QByteArray("x-bt/vcard") << hex("070100")
                                  << PhoneBookMode::vCard("telecom/mch", "1.vcf", 0);
    }
    void phoneBookPulls() {
        QFETCH(QString, folder);
        QFETCH(QString, objectName);
        QFETCH(QByteArray, objectType);
        QFETCH(QByteArray, params);
        QFETCH(QByteArray, expected);
        // A client maximum of 512 bytes; get joins the parts if the answer needs more than one
        // packet.
        Session s(std::make_shared<PhoneBookMode>(), 512);
        s.connect({ObexHeader::bytes(Obex::Target, kPbapTarget)});
        // SETPATH goes down one level at a time, so telecom/pb takes two requests. Skipping empty
        // parts makes an empty folder take none.
        for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            QCOMPARE(s.setpath(2, part), Obex::Success);
        quint8 code = 0;
        // The type helper adds the closing zero, so the column holds the type without one.
        QCOMPARE(s.get({name(objectName), type(objectType.constData()), appParams(params)}, &code), expected);
        QCOMPARE(code, Obex::Success);
        // Guards the comparison above: an empty expected text would also equal an empty answer.
        QVERIFY(expected.startsWith("BEGIN:VCARD\r\nVERSION:"));
    }

    void phoneBookCardTexts() {
        // Fixed bytes for one card in each format, as the pull tests compare the peer only with
        // what vCard returns. The umlauts are written as UTF-8 bytes. A hex escape swallows any
        // hex digits that follow it, which works here because the next letters are l and r.
        QCOMPARE(PhoneBookMode::vCard("telecom/pb", "2.vcf", 0),
                 QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8:M\xC3\xBCller;J\xC3\xBCrgen\r\n"
                            "FN;CHARSET=UTF-8:J\xC3\xBCrgen M\xC3\xBCller\r\nTEL;CELL:+495550102\r\nEND:VCARD\r\n"));
        QCOMPARE(PhoneBookMode::vCard("telecom/ich", "1.vcf", 1),
                 QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John\r\nFN:John Doe\r\nTEL;TYPE=CELL:+15550101\r\n"
                            "X-IRMC-CALL-DATETIME;RECEIVED:20240102T101500\r\nEND:VCARD\r\n"));
        QCOMPARE(PhoneBookMode::handles("telecom/cch").size(), 4);
        QVERIFY(PhoneBookMode::handles("SIM1/telecom/och").isEmpty());
    }

    // The OBEX packet around the parameters is well formed in each row; only the triplets inside
    // are bad. 07 05 00 promises five bytes and has one, 07 01 05 asks for card format 5, and 04
    // 01 FF gives one byte where the count takes two.
    void phoneBookRefusesMalformedParameters_data() {
        QTest::addColumn<QByteArray>("params");
        QTest::newRow("triplet past the end") << hex("070500");
        QTest::newRow("tag without length") << hex("07");
        QTest::newRow("format out of range") << hex("070105");
        QTest::newRow("max list count of one byte") << hex("0401FF");
    }
    void phoneBookRefusesMalformedParameters() {
        QFETCH(QByteArray, params);
        Session s(std::make_shared<PhoneBookMode>());
        s.connect({ObexHeader::bytes(Obex::Target, kPbapTarget)});
        quint8 code = 0;
        s.get({name(QStringLiteral("telecom/pb.vcf")), type("x-bt/phonebook"), appParams(params)}, &code);
        QCOMPARE(code, Obex::BadRequest);
        // The peer records the bytes as they were sent even when it refuses them.
        QCOMPARE(s.peer.requests().last().find(Obex::AppParameters)->value(), params);
    }

    void objectPushInbox() {
        auto mode = std::make_shared<ObjectPushMode>();
        Session s(mode);
        // Object Push takes no Target, so even one that another mode would accept is refused.
        QCOMPARE(s.connect({ObexHeader::bytes(Obex::Target, kFtpTarget)}).opcode, Obex::ServiceUnavailable);
        const ObexPacket ok = s.connect({});
        QCOMPARE(ok.opcode, Obex::Success);
        QVERIFY(ok.headers.isEmpty()); // no Connection ID for an undirected connection
        // No ID was handed out, so op adds none here and the Name goes first.
        QCOMPARE(s.op(Obex::Put, {name(QStringLiteral("card.vcf")), type("text/x-vcard"), ObexHeader::u32(Obex::Length, 4), body({})}).opcode,
                 Obex::Continue);
        QCOMPARE(s.send(Obex::Put, {}, {body("ab")}).opcode, Obex::Continue);
        QCOMPARE(s.send(Obex::PutFinal, {}, {endOfBody("cd")}).opcode, Obex::Success);
        QFile file(QDir(mode->inbox()).filePath(QStringLiteral("card.vcf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("abcd"));
        const QList<ObexIncoming> received = mode->received();
        QCOMPARE(received.size(), 1);
        // The recorded type is plain text, without the closing zero that was sent in the header.
        QCOMPARE(received[0].type, std::optional<QString>(QStringLiteral("text/x-vcard")));
        QCOMPARE(received[0].length, std::optional<quint32>(4));
        QCOMPARE(s.op(Obex::PutFinal, {name(QStringLiteral("a/b")), endOfBody("x")}).opcode, Obex::Forbidden);
        // The inbox has no folders to move through, so SETPATH is unsupported rather than not
        // found.
        QCOMPARE(s.setpath(2, QStringLiteral("x")), Obex::NotImplemented);
    }
};

QTEST_GUILESS_MAIN(SupportPeerModesTest)
#include "support_peer_modes_test.moc"
