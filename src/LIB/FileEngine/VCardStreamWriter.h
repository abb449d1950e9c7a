#pragma once

#include "Platform/ByteStream.h"
#include "Platform/CancellationToken.h"

#include <memory>

namespace Platform::Contacts {
class ContactList;
}
namespace Platform::Storage {
class InMemoryRandomAccessStream;
}

namespace Corvane::LIB::FileEngine {

// The write stream of a new contact: collects the vCard text written into it and, when flushed or
// disposed, saves one new contact in the list for every complete card it holds (a whole phone book
// becomes one contact per card). A writer that was abandoned, or whose operation was cancelled,
// saves nothing, so a copy cut off in the middle of a card never becomes a contact.
class VCardStreamWriter : public Platform::ByteStream {
public:
    VCardStreamWriter(const Platform::CancellationToken &canc, std::shared_ptr<Platform::Contacts::ContactList> list);
    // Disposes; a failure to save is swallowed here (call Flush or Dispose to see it).
    ~VCardStreamWriter() override;

    bool CanRead() const override;
    bool CanSeek() const override;
    bool CanWrite() const override;
    int64_t Length() const override;
    int64_t Position() const override;
    void SetPosition(int64_t value) override;
    // Flushes once; raises what the conversion or the save raised.
    void Dispose() override;
    // Once only: converts the collected cards and saves them, unless abandoned or cancelled. A
    // failure is raised, and the writer does not try again.
    void Flush() override;
    int64_t Seek(int64_t offset, int origin) override;
    void SetLength(int64_t value) override;
    int Read(QByteArray *buffer, int offset, int count) override;
    void Write(const QByteArray *buffer, int offset, int count) override;

private:
    bool discarded() const;

    bool is_disposed = false;
    bool is_flushed = false;
    std::unique_ptr<Platform::Storage::InMemoryRandomAccessStream> imem;
    const Platform::CancellationToken canc;
    const std::shared_ptr<Platform::Contacts::ContactList> list;
};

} // namespace Corvane::LIB::FileEngine
