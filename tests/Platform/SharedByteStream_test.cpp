/*
 * Checks a wrapper that gives a caller sole ownership of an object standing in for a stream others
 * also hold. Calls and errors pass through to the shared stream, and destroying the wrapper
 * disposes that stream. The tests keep their own pointer to it, so they can inspect its state
 * afterwards.
 */
#include "Platform/Errors.h"
#include "Platform/SharedByteStream.h"
#include "support/MemoryByteStream.h"

#include <QtTest>

using Platform::SharedByteStream;
using TestSupport::MemoryByteStream;

namespace {

// A write stream that records what reaches it.
class RecordingStream : public MemoryByteStream {
public:
    RecordingStream() : MemoryByteStream(QByteArray()) {}
    bool CanWrite() const override { return true; }
    // Records just the requested slice: offset 1 and count 2 of "xyz" append "yz".
    void Write(const QByteArray *buffer, int offset, int count) override { written.append(buffer->mid(offset, count)); }
    void Dispose() override {
        ++disposals;
        MemoryByteStream::Dispose();
    }
    void Abandon() override {
        MemoryByteStream::Abandon();
        ++abandons;
    }
    QByteArray written;
    int disposals = 0;
    int abandons = 0;
};

} // namespace

class SharedByteStreamTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forwardsEveryCall() {
        // The 4 caps a single read, so asking for 10 bytes yields 4 and the next read the
        // remaining 2.
        auto shared = std::make_shared<MemoryByteStream>(QByteArray("abcdef"), 4);
        std::unique_ptr<Platform::ByteStream> own = SharedByteStream::own(shared);
        QVERIFY(own->CanRead());
        QVERIFY(!own->CanWrite());
        // Errors of the shared stream pass unchanged.
        QVERIFY_THROWS_EXCEPTION(Platform::NotImplementedException, own->Length());
        QByteArray buf(10, '\0');
        QCOMPARE(own->Read(&buf, 0, 10), 4);
        QCOMPARE(own->Position(), int64_t(4));
        QCOMPARE(own->Read(&buf, 4, 6), 2);
        QCOMPARE(buf.left(6), QByteArray("abcdef"));
        own->Dispose();
        QVERIFY(shared->IsDisposed());
    }

    void abandonReachesTheSharedStreamAndDestructionDisposesIt() {
        auto shared = std::make_shared<RecordingStream>();
        {
            std::unique_ptr<Platform::ByteStream> own = SharedByteStream::own(shared);
            const QByteArray data("xyz");
            own->Write(&data, 1, 2);
            // The scope then ends without an explicit Dispose, so the one disposal counted below
            // comes from the wrapper's destructor.
            own->Abandon();
            QVERIFY(own->IsAbandoned());
        }
        QCOMPARE(shared->written, QByteArray("yz"));
        QCOMPARE(shared->abandons, 1);
        QVERIFY(shared->IsAbandoned());
        QCOMPARE(shared->disposals, 1);
    }

    void noStreamGivesNone() {
        QVERIFY(!SharedByteStream::own(nullptr));
        // The factory turns a null stream into a null result, while the constructor throws.
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentNullException, SharedByteStream(nullptr));
    }
};

QTEST_GUILESS_MAIN(SharedByteStreamTest)
#include "SharedByteStream_test.moc"
