// Every kind of request the three profile clients send, byte for byte as the test peer received it.
#include "LIB/Bluetooth/Client/BTFTPClient.h"
#include "LIB/Bluetooth/Client/BTOPPClient.h"
#include "LIB/Bluetooth/Client/BTPBAPClient.h"
#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "support/ClientTransfers.h"
#include "support/FolderBrowsingMode.h"
#include "support/ObjectPushMode.h"
#include "support/PhoneBookMode.h"
#include "support/ProfilePeer.h"

#include <QtTest>
#include <functional>

using namespace Corvane::LIB::Bluetooth::Client;
using namespace Corvane::LIB::Bluetooth::OBEX;
using namespace TestSupport;

namespace {

// Nothing in these tests cancels this token; it fills the cancellation parameter of the client
// calls.
const Platform::CancellationToken none;

// Spaces in the expected strings only separate the fields for the reader and are dropped here.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

enum class Kind { FolderBrowsing, PhoneBook, ObjectPush };

// The peer and the client of one row. The Folder Browsing root holds docs/, x.txt and big.bin
// (40000 bytes: with our maximum of 32768 it comes in two responses).
struct Rig {
    // The constructor sets exactly one of these three pointers, and client() and peer() pick their
    // result by testing which one is non-null.
    std::unique_ptr<ProfilePeer<BTFTPClient>> ftp;
    std::unique_ptr<ProfilePeer<BTPBAPClient>> pbap;
    std::unique_ptr<ProfilePeer<BTOPPClient>> opp;

    explicit Rig(Kind kind) {
        // A small peer maximum makes upload chunks short: 512 - 6 = 506 bytes.
        const quint16 peerMax = 512;
        switch (kind) {
        case Kind::FolderBrowsing: {
            // The mode owns the folder that the peer serves, so the files are put into its root
            // before the peer is built around it.
            auto mode = std::make_shared<FolderBrowsingMode>();
            QDir root(mode->root());
            root.mkpath(QStringLiteral("docs"));
            write(root.filePath(QStringLiteral("x.txt")), "x");
            // The size must stay above 32768. With a smaller file the download row would get
            // everything in one response, and its expected continuation request would not be sent.
            write(root.filePath(QStringLiteral("big.bin")), pattern(40000));
            ftp = std::make_unique<ProfilePeer<BTFTPClient>>(mode, peerMax);
            break;
        }
        case Kind::PhoneBook:
            pbap = std::make_unique<ProfilePeer<BTPBAPClient>>(std::make_shared<PhoneBookMode>(), peerMax);
            break;
        case Kind::ObjectPush:
            opp = std::make_unique<ProfilePeer<BTOPPClient>>(std::make_shared<ObjectPushMode>(), peerMax);
            break;
        }
    }
    static void write(const QString &path, const QByteArray &data) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(data);
    }
    // The three clients have different types, so each branch is cast to the shared base to give
    // the conditional one common type. The last branch is taken without a test and relies on opp
    // being set when the other two are null.
    BTGOEPClient &client() const {
        return ftp ? static_cast<BTGOEPClient &>(*ftp->client)
                   : pbap ? static_cast<BTGOEPClient &>(*pbap->client) : static_cast<BTGOEPClient &>(*opp->client);
    }
    const ObexTestPeer &peer() const { return ftp ? ftp->peer : pbap ? pbap->peer : opp->peer; }
};

// One request scenario. The test builds a Rig of the given kind, connects if connectFirst is set,
// runs setup if there is one, and then runs act. Only what act sends is compared with expected, so
// setup is the place for steps such as entering a folder first. The name also becomes the QtTest
// row name.
struct Row {
    const char *name;
    Kind kind;
    bool connectFirst;
    std::function<void(Rig &)> setup;
    std::function<void(Rig &)> act;
    QList<QByteArray> expected;
};

// Fills every field, so that a request shows which headers the client derives from it and in what
// order. The type carries its own terminating zero: "text/plain" is 10 characters, plus 1 for the
// zero and 3 for the header prefix, which gives the 000E in the expected bytes. The time gets no
// terminator: 16 + 3 = 19, or 0013.
TransferInfo fullInfo(const QString &name, uint64_t len) {
    TransferInfo info;
    info.name = name;
    info.len = len;
    info.type = QByteArrayLiteral("text/plain") + '\0';
    info.time = QByteArrayLiteral("20240102T030405Z");
    info.desc = QStringLiteral("d");
    return info;
}

// Name headers of the names used below, and the Connection ID header.
#define ID "CB 0000002A "
// These macros are string literals, so the compiler joins them with their neighbours into one hex
// string. The length counts the prefix, the UTF-16 text and its terminator: 3 + 8 + 2 = 13, or
// 000D.
#define NAME_DOCS "01 000D 0064006F00630073 0000 "
// The type is 21 characters and a terminating zero, so the header length is 3 + 22 = 25, or 0019.
#define TYPE_FOLDER_LISTING "42 0019 782D6F6265782F666F6C6465722D6C697374696E6700 "

// Built once, on the first call, so the index passed through the QtTest data table means the same
// row in both functions. Each expected packet starts with an opcode and a two-byte length that
// covers the whole packet. When a header is added or changed, that length must be recounted: the
// folder listing of the current folder is 3 + 5 + 25 = 33, or 0021.
const std::vector<Row> &table() {
    static const std::vector<Row> rows = {
        {"connect, Folder Browsing", Kind::FolderBrowsing, false, {}, [](Rig &r) { r.client().connect(none); },
         {hex("80 001A 10 00 8000 46 0013 F9EC7BC4953C11D2984E525400DC9E09")}},
        {"connect, Phone Book Access", Kind::PhoneBook, false, {}, [](Rig &r) { r.client().connect(none); },
         {hex("80 001A 10 00 8000 46 0013 796135F0F0C511D809660800200C9A66")}},
        {"connect, Object Push", Kind::ObjectPush, false, {}, [](Rig &r) { r.client().connect(none); },
         {hex("80 0007 10 00 8000")}},
        {"disconnect", Kind::FolderBrowsing, true, {}, [](Rig &r) { r.client().disconnect(none); }, {hex("81 0008 " ID)}},
        // An Object Push session is given no Connection ID, so none is sent.
        {"disconnect, Object Push", Kind::ObjectPush, true, {}, [](Rig &r) { r.client().disconnect(none); }, {hex("81 0003")}},
        {"rootFolder step", Kind::FolderBrowsing, true, [](Rig &r) { r.ftp->client->enterFolder(none, QStringLiteral("docs")); },
         [](Rig &r) { r.ftp->client->rootFolder(none); }, {hex("85 000D 02 00 " ID "01 0003")}},
        {"backFolder step", Kind::FolderBrowsing, true, [](Rig &r) { r.ftp->client->enterFolder(none, QStringLiteral("docs")); },
         [](Rig &r) { r.ftp->client->backFolder(none); }, {hex("85 000A 03 00 " ID)}},
        {"enterFolder step", Kind::FolderBrowsing, true, {}, [](Rig &r) { r.ftp->client->enterFolder(none, QStringLiteral("docs")); },
         {hex("85 0017 02 00 " ID NAME_DOCS)}},
        {"createFolder", Kind::FolderBrowsing, true, {}, [](Rig &r) { r.ftp->client->createFolder(none, QStringLiteral("new")); },
         {hex("85 0015 00 00 " ID "01 000B 006E00650077 0000")}},
        {"delete", Kind::FolderBrowsing, true, {}, [](Rig &r) { r.ftp->client->Delete(none, QStringLiteral("x.txt")); },
         {hex("82 0017 " ID "01 000F 0078002E007400780074 0000")}},
        {"getFolderListing, current folder", Kind::FolderBrowsing, true, {},
         [](Rig &r) { readAll(*r.ftp->client->getFolderListing(none, std::nullopt)); }, {hex("83 0021 " ID TYPE_FOLDER_LISTING)}},
        {"getFolderListing, named folder", Kind::FolderBrowsing, true, {},
         [](Rig &r) { readAll(*r.ftp->client->getFolderListing(none, QStringLiteral("docs"))); },
         {hex("83 002E " ID NAME_DOCS TYPE_FOLDER_LISTING)}},
        {"getVCardListing", Kind::PhoneBook, true, [](Rig &r) { r.pbap->client->enterFolder(none, QStringLiteral("telecom")); },
         [](Rig &r) { readAll(*r.pbap->client->getVCardListing(none, QStringLiteral("pb"))); },
         {hex("83 0031 " ID "01 0009 00700062 0000 42 0016 782D62742F76636172642D6C697374696E6700 4C 000A 01 01 00 04 02 FFFF")}},
        {"openVCardForRead", Kind::PhoneBook, true, [](Rig &r) { r.pbap->client->gotoFolder(none, QStringLiteral("telecom/pb")); },
         [](Rig &r) { readAll(*r.pbap->client->openVCardForRead(none, QStringLiteral("1.vcf"), BTPBAPClient::VCARD_30)); },
         {hex("83 002B " ID "01 000F 0031002E007600630066 0000 42 000E 782D62742F766361726400 4C 0006 07 01 01")}},
        {"openPhonebookForRead", Kind::PhoneBook, true, {},
         [](Rig &r) {
             // The whole path travels in the Name header, so unlike the vCard rows this one needs
             // no folder step in setup. VCARD_21 shows up as the value 00 in the application
             // parameters (07 01 00), where VCARD_30 gives 01 in the row above.
             readAll(*r.pbap->client->openPhonebookForRead(none, QStringLiteral("telecom/pb.vcf"), BTPBAPClient::VCARD_21));
         },
         {hex("83 0045 " ID "01 0021 00740065006C00650063006F006D002F00700062002E007600630066 0000 "
              "42 0012 782D62742F70686F6E65626F6F6B00 4C 000A 07 01 00 04 02 FFFF")}},
        {"download start and continuation", Kind::FolderBrowsing, true, {},
         [](Rig &r) {
             // A caller's extra headers go after those made from the TransferInfo, so this one
             // must end the request.
             const OBEX_HeaderList extra{OBEX_Header(OBEX_Constants::HID_COUNT, uint32_t(1))};
             // The length of 99 is there to show that it is left out: if it were sent, a C3 header
             // would appear in the request. Reading to the end forces the second request, which is
             // a bare 83 0003 without Connection ID or other headers.
             readAll(*r.client().openForRead(none, fullInfo(QStringLiteral("big.bin"), 99), extra));
         },
         // Name, Type, Time, Description, the extra header; a download announces no Length.
         {hex("83 0048 " ID "01 0013 006200690067002E00620069006E 0000 42 000E 746578742F706C61696E00 "
              "44 0013 3230323430313032543033303430355A 05 0007 0064 0000 C0 00000001"),
          hex("83 0003")}},
        {"upload start, chunk and commit", Kind::FolderBrowsing, true, {},
         [](Rig &r) {
             // In an upload the extra header comes even after the empty Body (48 0003) of the
             // start request.
             const OBEX_HeaderList extra{OBEX_Header(OBEX_Constants::HID_COUNT, uint32_t(1))};
             auto w = r.client().openToWrite(none, fullInfo(QStringLiteral("up.bin"), 600), extra);
             // The 600 bytes are split by the peer's maximum and not by the size of the writes.
             // The first 506 fill a packet of exactly 512 (0200), with a Body header of 506 + 3 =
             // 509 (01FD).
             writeAll(*w, pattern(600), 100);
             // Ends the upload with the final request (82). It carries the remaining 94 bytes in
             // an End-of-Body header: 94 + 3 = 97 (0061), and 100 (0064) for the packet. It has to
             // happen inside act, because the test collects the requests as soon as act returns.
             w->Dispose();
         },
         {hex("02 004E " ID "01 0011 00750070002E00620069006E 0000 42 000E 746578742F706C61696E00 "
              "44 0013 3230323430313032543033303430355A 05 0007 0064 0000 C3 00000258 48 0003 C0 00000001"),
          hex("02 0200 48 01FD") + pattern(600).left(506), hex("82 0064 49 0061") + pattern(600).mid(506)}},
        {"upload, Object Push", Kind::ObjectPush, true, {},
         [](Rig &r) {
             // Three bytes never fill a 506-byte chunk, so no 02 request with data is sent between
             // the start and the commit. With only a name and a length given, the Type, Time and
             // Description headers are absent.
             auto w = r.client().openToWrite(none, named(QStringLiteral("up.bin"), 3));
             writeAll(*w, "abc");
             w->Dispose();
         },
         {hex("02 001C 01 0011 00750070002E00620069006E 0000 C3 00000003 48 0003"), hex("82 0009 49 0006 616263")}},
        {"abort of an unfinished download", Kind::FolderBrowsing, true, {},
         [](Rig &r) {
             auto s = r.client().openForRead(none, fullInfo(QStringLiteral("big.bin"), 0));
             QByteArray buf(10, '\0');
             // Ten bytes are served from the first response, so no continuation is requested and
             // the transfer is still open when Dispose is called.
             s->Read(&buf, 0, 10);
             // Disposing a stream that has not reached its end sends an abort (FF). Unlike a
             // continuation, the abort carries the Connection ID.
             s->Dispose();
         },
         {hex("83 0043 " ID "01 0013 006200690067002E00620069006E 0000 42 000E 746578742F706C61696E00 "
              "44 0013 3230323430313032543033303430355A 05 0007 0064 0000"),
          hex("FF 0008 " ID)}},
    };
    return rows;
}

#undef ID
#undef NAME_DOCS
#undef TYPE_FOLDER_LISTING

// Turns the packets into spaced hex text, so that a failed comparison prints readable bytes.
QStringList hexList(const QList<QByteArray> &list) {
    QStringList out;
    for (const QByteArray &b : list)
        out.append(QString::fromLatin1(b.toHex(' ')));
    return out;
}

} // namespace

class ProfileRequestsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only the index goes through the data table, so Row with its function members need not be a
    // metatype.
    void requestBytes_data() {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < table().size(); ++i)
            QTest::newRow(table()[i].name) << int(i);
    }

    void requestBytes() {
        QFETCH(int, row);
        const Row &r = table()[size_t(row)];
        // Each row gets its own peer and client, so no session, current folder or created file
        // carries over from another row.
        Rig rig(r.kind);
        if (r.connectFirst)
            rig.client().connect(none);
        if (r.setup)
            r.setup(rig);
        // Taken after connect and setup, so that their requests are left out. In the rootFolder
        // row connect and enterFolder send one request each, before is 2, and the comparison
        // starts at index 2.
        const int before = rig.peer().requestCount();
        r.act(rig);
        QList<QByteArray> sent;
        const QList<ObexRequest> all = rig.peer().requests();
        for (qsizetype i = before; i < all.size(); ++i)
            sent.append(all[i].raw);
        // Compares whole lists, so an additional or missing request fails the row as well as a
        // wrong byte.
        QCOMPARE(hexList(sent), hexList(r.expected));
    }
};

// The class is declared in a .cpp file, so the generated moc source has to be included here for
// its Q_OBJECT code to be compiled.
QTEST_GUILESS_MAIN(ProfileRequestsTest)
#include "ProfileRequests_test.moc"
