// Debian's obexftp client against the peer's Folder Browsing mode over loopback TCP: proof that the
// peer speaks real OBEX, not only what our own client expects.
#include <QtTest>

#include "support/FolderBrowsingMode.h"
#include "support/ObexTestPeer.h"

using namespace TestSupport;

class SupportPeerObexftpTest : public QObject {
    Q_OBJECT

    // Runs obexftp against the peer in workDir; returns its exit code, output in *output.
    static int obexftp(quint16 port, const QString &workDir, const QStringList &commands, QString *output) {
        QProcess process;
        // Relative names resolve here: uploads are read from this folder and downloads land in it.
        process.setWorkingDirectory(workDir);
        // Both output streams go into one text, so the checks need not know which of them carries
        // a message.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The timeout program ends a hanging client after 20 seconds and exits with 124, a code
        // the test can recognise. The wait below lasts 30 seconds, so that timeout acts first.
        process.start(QStringLiteral("timeout"),
                      QStringList{QStringLiteral("20"), QStringLiteral("obexftp"), QStringLiteral("-n"),
                                  QStringLiteral("127.0.0.1:%1").arg(port)} + commands);
        if (!process.waitForFinished(30000))
            process.kill();
        *output = QString::fromLocal8Bit(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // A failed check returns from this helper only; the failure is recorded and the calling test
    // goes on.
    static void writeFile(const QString &path, const QByteArray &data) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), data.size());
    }

    // A file that cannot be opened reads as empty, which fails against the non-empty data the test
    // expects.
    static QByteArray readFile(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void listChangeGetPutDelete() {
        auto mode = std::make_shared<FolderBrowsingMode>();
        const QDir root(mode->root());
        QVERIFY(root.mkpath(QStringLiteral("docs")));
        // Larger than one packet, so the download takes several GET exchanges.
        QByteArray big;
        // Counting numbers, 23890 bytes in all, so that a lost or repeated part shows up in the
        // comparison.
        for (int i = 0; i < 5000; ++i)
            big += QByteArray::number(i) + ' ';
        writeFile(root.filePath(QStringLiteral("docs/big.txt")), big);
        writeFile(root.filePath(QStringLiteral("docs/gone.txt")), "delete me");
        ObexTestPeer peer;
        // With a maximum of 4096, the 10000 bytes of up.bin need at least three PUT packets.
        peer.setMaxPacket(4096);
        peer.setMode(mode);

        QTemporaryDir work;
        writeFile(work.filePath(QStringLiteral("up.bin")), QByteArray(10000, 'u'));
        QString output;
        // The commands run in this order over one connection. After docs is entered, the later
        // names are relative to it, which is why up.bin and made are looked for under docs.
        // gone.txt is deleted there as well.
        const int code = obexftp(peer.port(), work.path(),
                                 {QStringLiteral("-l"), QStringLiteral("/"), QStringLiteral("-c"), QStringLiteral("docs"),
                                  QStringLiteral("-g"), QStringLiteral("big.txt"), QStringLiteral("-p"),
                                  QStringLiteral("up.bin"), QStringLiteral("-k"), QStringLiteral("gone.txt"),
                                  QStringLiteral("-C"), QStringLiteral("made")},
                                 &output);
        // obexftp's exit status is that of its last step (255 after a success); its output tells.
        QVERIFY2(code >= 0 && code != 124 && !output.contains(QStringLiteral("failed")), qPrintable(output));
        // The listing of the root named the folder.
        QVERIFY2(output.contains(QStringLiteral("<folder name=\"docs\"")), qPrintable(output));
        QCOMPARE(readFile(work.filePath(QStringLiteral("big.txt"))), big);
        QCOMPARE(readFile(root.filePath(QStringLiteral("docs/up.bin"))), QByteArray(10000, 'u'));
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("docs/gone.txt"))));
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("docs/made"))).isDir());
        // Waits for the end of the connection first, so that the closing request has been recorded
        // when it is read.
        QVERIFY(peer.waitForClosedConnections(1));
        QCOMPARE(peer.requests().last().opcode(), Obex::Disconnect);
    }

    void missingFolderIsNotCreated() {
        auto mode = std::make_shared<FolderBrowsingMode>();
        ObexTestPeer peer;
        peer.setMode(mode);
        QTemporaryDir work;
        QString output;
        // The exit code is ignored, as it says little about success; the output and the peer's
        // record decide.
        obexftp(peer.port(), work.path(), {QStringLiteral("-c"), QStringLiteral("nodir")}, &output);
        QVERIFY2(output.contains(QStringLiteral("failed: nodir")), qPrintable(output));
        QVERIFY(!QFileInfo::exists(QDir(mode->root()).filePath(QStringLiteral("nodir"))));
        QVERIFY(peer.waitForClosedConnections(1));
        const QList<ObexRequest> seen = peer.requests();
        // Searches by opcode and name, since the client sends other requests around this one.
        const auto setpath = std::find_if(seen.begin(), seen.end(), [](const ObexRequest &r) {
            return r.opcode() == Obex::SetPath && r.packet.name() == QStringLiteral("nodir");
        });
        // Must come before the next line, which dereferences the iterator.
        QVERIFY(setpath != seen.end());
        // The first extra byte of SETPATH holds the flags, and bit 2 means do not create. It shows
        // that the folder is missing because the client asked for that, not by chance.
        QCOMPARE(quint8(setpath->packet.extra[0]) & 0x02, 0x02);
    }
};

QTEST_GUILESS_MAIN(SupportPeerObexftpTest)
#include "support_peer_obexftp_test.moc"
