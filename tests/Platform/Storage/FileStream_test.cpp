/*
 * Tests the byte streams over files and memory, and the text helpers built around files. The file
 * tests follow a stream from opening through reading, writing and seeking to its end, which is a
 * disposal, an abandoned write or a commit that gives the file its name. Most of them work in one
 * temporary folder, so they use different file names or filter what they list. Failures are
 * checked by exception type, since callers are meant to tell wrong arguments, disposed streams and
 * I/O errors apart.
 */
#include <QtTest>

#include <sys/stat.h>

#include "Platform/Errors.h"
#include "Platform/Storage/FileIO.h"
#include "Platform/Storage/FileStream.h"
#include "Platform/Storage/InMemoryRandomAccessStream.h"
#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/LocalFiles.h"

using namespace Platform;
using namespace Platform::Storage;

class FileStreamTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Set once in initTestCase, before the first test, and points at the shared temporary
    // directory.
    std::shared_ptr<StorageFolder> folder;

private Q_SLOTS:
    void initTestCase() { folder = StorageFolder::GetFolderFromPath(dir.path()); }

    void writesReadsAndSeeks() {
        auto file = folder->CreateFile(QStringLiteral("data.bin"), CreationCollisionOption::FailIfExists);
        {
            auto stream = file->Open(FileAccessMode::ReadWrite);
            QVERIFY(stream->CanWrite() && stream->CanRead() && stream->CanSeek());
            const QByteArray chunk("0123456789");
            // The arguments are buffer, offset and count: five bytes from offset 2 put "23456"
            // into the file and leave the position at 5.
            stream->Write(&chunk, 2, 5);
            QCOMPARE(stream->Position(), int64_t(5));
            QCOMPARE(stream->Length(), int64_t(5));
            stream->SetPosition(1);
            QByteArray into(4, '.');
            // Reads "345" from position 1 and stores it from offset 1, so the first byte of the
            // buffer keeps its dot. The position is then 4.
            QCOMPARE(stream->Read(&into, 1, 3), 3);
            QCOMPARE(into, QByteArray(".345"));
            // One byte before the end of five is position 4; Seek returns the new position.
            QCOMPARE(stream->Seek(-1, ByteStream::End), int64_t(4));
            // Cuts the content to "234", which the reader below finds in the file.
            stream->SetLength(3);
            QCOMPARE(stream->Length(), int64_t(3));
            QVERIFY_THROWS_EXCEPTION(ArgumentNullException, stream->Write(nullptr, 0, 1));
            // Offset 8 plus 5 bytes would end at 13, beyond the 10 bytes of the buffer.
            QVERIFY_THROWS_EXCEPTION(ArgumentException, stream->Write(&chunk, 8, 5));
            stream->Flush();
            stream->Sync();
            stream->Dispose();
            QVERIFY_THROWS_EXCEPTION(ObjectDisposedException, stream->Sync());
            // A second disposal has to pass without an exception.
            stream->Dispose();
            // The capability flags may still be asked after disposal and turn false, while reading
            // throws.
            QVERIFY(!stream->CanRead());
            QVERIFY_THROWS_EXCEPTION(ObjectDisposedException, stream->Read(&into, 0, 1));
        }
        auto reader = file->Open(FileAccessMode::Read);
        QVERIFY(!reader->CanWrite());
        QByteArray all(16, '\0');
        // Asks for 16 bytes and gets the 3 there are: a short read is no error, and the 0 from the
        // next call marks the end.
        QCOMPARE(reader->Read(&all, 0, 16), 3);
        QCOMPARE(all.left(3), QByteArray("234"));
        QCOMPARE(reader->Read(&all, 0, 16), 0);
        // A read stream refuses to write with this type, not with an IOException.
        QVERIFY_THROWS_EXCEPTION(NotImplementedException, reader->Write(&all, 0, 1));
    }

    void abandonedWriterRemovesItsFile() {
        auto file = folder->CreateFile(QStringLiteral("partial.bin"), CreationCollisionOption::FailIfExists);
        auto stream = file->Open(FileAccessMode::ReadWrite);
        const QByteArray chunk(1000, 'p');
        stream->Write(&chunk, 0, chunk.size());
        // Gives up the write; the file is expected to be gone once the stream has been destroyed.
        stream->Abandon();
        stream.reset(); // disposal through the destructor
        QVERIFY(!QFile::exists(file->Path()));
        // A read stream that is abandoned leaves its file alone.
        auto kept = folder->CreateFile(QStringLiteral("kept.bin"), CreationCollisionOption::FailIfExists);
        auto reader = kept->Open(FileAccessMode::Read);
        reader->Abandon();
        reader->Dispose();
        QVERIFY(QFile::exists(kept->Path()));
    }

    // A file made on commit has no name while it is written: it appears whole when the write
    // commits, never over an entry that took its name meanwhile, and not at all when abandoned.
    void fileMadeOnCommit() {
        // The filter leaves out the files of the other tests, and Hidden makes sure that a
        // temporary name starting with a dot would be noticed.
        const auto entries = [this] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("new"); };
        const QByteArray data("whole");
        auto stream = folder->CreateFileOnCommit(QStringLiteral("new.bin"))->Open(FileAccessMode::ReadWrite);
        stream->Write(&data, 0, data.size());
        QCOMPARE(entries(), QStringList());
        // Flush is the step that claims the name, as the collision further down shows by throwing
        // there.
        stream->Flush();
        stream->Dispose();
        QCOMPARE(entries(), QStringList{"new.bin"});
        QCOMPARE(TestSupport::readFile(dir.filePath("new.bin")), data);
        // A name already taken is refused right away, before a stream is opened.
        QVERIFY_THROWS_EXCEPTION(IOException, folder->CreateFileOnCommit(QStringLiteral("new.bin")));

        auto late = folder->CreateFileOnCommit(QStringLiteral("new.txt"))->Open(FileAccessMode::ReadWrite);
        late->Write(&data, 0, data.size());
        // The name was free when the stream was made, so the clash can first be noticed at the
        // flush.
        QVERIFY(TestSupport::writeFile(dir.filePath("new.txt"), "theirs"));
        QVERIFY_THROWS_EXCEPTION(IOException, late->Flush());
        // Giving up and closing after the failed flush must not touch the other file either.
        late->Abandon();
        late->Dispose();
        QCOMPARE(TestSupport::readFile(dir.filePath("new.txt")), QByteArray("theirs"));

        auto abandoned = folder->CreateFileOnCommit(QStringLiteral("new.tmp"))->Open(FileAccessMode::ReadWrite);
        abandoned->Write(&data, 0, data.size());
        abandoned->Abandon();
        abandoned->Dispose();
        // new.tmp is missing from the list, as the abandoned file never got its name.
        QCOMPARE(entries(), (QStringList{"new.bin", "new.txt"}));
    }

    void notARegularFileFailsAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("device") << "device";
        QTest::newRow("folder link") << "folder link";
    }
    // Opening a fifo for reading normally waits for a writer, and /dev/zero never comes to an end.
    // Both therefore have to be refused by their kind, before a wait or an endless read can start.
    void notARegularFileFailsAtOnce() {
        QFETCH(QString, kind);
        std::shared_ptr<StorageFile> file;
        if (kind == QLatin1String("fifo")) {
            const QString path = dir.path() + QStringLiteral("/pipe");
            // mkfifo fails if the path exists, so a leftover is removed first.
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            file = std::dynamic_pointer_cast<StorageFile>(folder->GetItem(QStringLiteral("pipe")));
        } else if (kind == QLatin1String("device")) {
            file = StorageFile::GetFileFromPath(QStringLiteral("/dev/zero"));
        } else {
            QDir(dir.path()).mkdir(QStringLiteral("target"));
            QFile::link(dir.path() + QStringLiteral("/target"), dir.path() + QStringLiteral("/dirlink"));
            // The link leads to a folder and yet has to come back as a file item; the cast gives
            // null otherwise, which the check below reports.
            file = std::dynamic_pointer_cast<StorageFile>(folder->GetItem(QStringLiteral("dirlink")));
        }
        QVERIFY(file);
        QElapsedTimer timer;
        timer.start();
        for (auto mode : {FileAccessMode::Read, FileAccessMode::ReadWrite}) {
            try {
                file->Open(mode);
                QFAIL("opened something that is not a regular file");
            } catch (const IOException &e) {
                // The message is compared too, because an IOException could have other causes.
                QVERIFY2(e.message().contains(QStringLiteral("not a regular file")), qPrintable(e.message()));
            }
        }
        QVERIFY_THROWS_EXCEPTION(IOException, FileIO::ReadText(file));
        // Two seconds cover both opens and the text read, which should all fail without waiting.
        QVERIFY(timer.elapsed() < 2000);
        // The properties can still be read and give size 0 instead of throwing.
        QCOMPARE(file->GetBasicProperties().Size, uint64_t(0));
    }

    void textRoundTrip() {
        auto file = folder->CreateFile(QStringLiteral("text.xml"), CreationCollisionOption::ReplaceExisting);
        // Holds characters of two, three and four bytes in UTF-8; the last is a surrogate pair in
        // the QString.
        const QString text = QStringLiteral("<a>\u00e9\u4e2d\U0001F600</a>");
        FileIO::WriteText(file, text);
        QCOMPARE(FileIO::ReadText(file), text);
        QFile raw(file->Path());
        QVERIFY(raw.open(QIODevice::WriteOnly));
        // The first three bytes are the UTF-8 byte order mark, which reading has to drop.
        raw.write("\xEF\xBB\xBFwith mark");
        raw.close();
        QCOMPARE(FileIO::ReadText(file), QStringLiteral("with mark"));
        // Neither writing nor reading may leave a temporary file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".tmp")).size(), 0);
    }

    void textByNameInFolder() {
        const QString path = dir.path() + QStringLiteral("/named.xml");
        FileIO::WriteText(folder, QStringLiteral("named.xml"), QStringLiteral("first"));
        FileIO::WriteText(folder, QStringLiteral("named.xml"), QStringLiteral("second \u00e9"));
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QCOMPARE(raw.readAll(), QByteArray("second \xC3\xA9"));
        // The argument is a name inside the folder, so one that leads out of it is refused, and
        // nothing may appear there.
        QVERIFY_THROWS_EXCEPTION(ArgumentException, FileIO::WriteText(folder, QStringLiteral("../out.xml"), {}));
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/../out.xml")));
    }

    void setAsideNeverReplaces() {
        QTemporaryDir aside;
        auto into = StorageFolder::GetFolderFromPath(aside.path());
        QStringList names;
        for (const char *content : {"one", "two"}) {
            FileIO::WriteText(into, QStringLiteral("s.xml"), QString::fromLatin1(content));
            // The file moves to a new name and frees s.xml. Both rounds follow closely on each
            // other, so the names must differ even when made at nearly the same moment.
            names << FileIO::SetAside(into->GetFile(QStringLiteral("s.xml")));
            QVERIFY2(names.last().startsWith(QStringLiteral("s.xml.corrupt-")), qPrintable(names.last()));
        }
        QVERIFY(names[0] != names[1]);
        names.sort();
        // Just the two renamed files remain, so s.xml was moved and not copied.
        QCOMPARE(QDir(aside.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    }

    void memoryStream() {
        InMemoryRandomAccessStream stream;
        const QByteArray data("hello world");
        stream.Write(&data, 0, data.size());
        QCOMPARE(stream.Data(), data);
        stream.SetPosition(6);
        QByteArray into(5, '\0');
        // Five of the eleven bytes are left from position 6, exactly what is asked for.
        QCOMPARE(stream.Read(&into, 0, 10 - 5), 5);
        QCOMPARE(into, QByteArray("world"));
        QCOMPARE(stream.Read(&into, 0, 5), 0);
        // Seeking beyond the end is allowed. The single byte written at 20 then stretches the
        // stream from 11 to 21 bytes.
        stream.Seek(20, ByteStream::Begin);
        stream.Write(&data, 0, 1);
        QCOMPARE(stream.Length(), int64_t(21));
        QVERIFY_THROWS_EXCEPTION(ArgumentOutOfRangeException, stream.Seek(-1, ByteStream::Begin));
        stream.SetLength(5);
        // The position was 21 after the write, and shortening the stream pulls it back to the new
        // end.
        QCOMPARE(stream.Position(), int64_t(5));
        stream.Dispose();
        // After disposal even asking for the length throws.
        QVERIFY_THROWS_EXCEPTION(ObjectDisposedException, stream.Length());
    }
};

// Runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(FileStreamTest)
#include "FileStream_test.moc"
