/*
 * Gathers the written bytes in memory and turns them into saved contacts in one pass at the end.
 * Write only adds to the buffer; Flush splits it into cards, converts them and saves the results
 * one by one. Dispose and the destructor lead to the same Flush, which does its work once, so
 * everything has to be written before the first Flush.
 */
#include "LIB/FileEngine/VCardStreamWriter.h"

#include "Platform/Contacts/Contact.h"
#include "Platform/Contacts/ContactList.h"
#include "Platform/Contacts/ContactManager.h"
#include "Platform/Contacts/VCardReader.h"
#include "Platform/Contacts/VCardWriter.h"
#include "Platform/Errors.h"
#include "Platform/Storage/InMemoryRandomAccessStream.h"

#include <QUuid>

#include <vector>

namespace Corvane::LIB::FileEngine {

namespace {
using namespace ::Platform;
using namespace ::Platform::Contacts;

// Being noreturn lets Seek and Read, which have a result type, end in this call without a return
// statement.
[[noreturn]] void notImplemented(const char *operation) {
    throw NotImplementedException(
        QStringLiteral("VCardStreamWriter::%1 - The stream only writes forward.").arg(QLatin1String(operation)));
}
} // namespace

VCardStreamWriter::VCardStreamWriter(const CancellationToken &canc, std::shared_ptr<ContactList> list)
    : imem(std::make_unique<Storage::InMemoryRandomAccessStream>()), canc(canc), list(std::move(list)) {
    // The member is tested because the parameter of the same name has already been moved from.
    if (!this->list)
        throw ArgumentNullException(QStringLiteral("list"));
}

VCardStreamWriter::~VCardStreamWriter() {
    // An exception leaving a destructor would end the program, so a failed save must stop here.
    swallow([this] { Dispose(); });
}

bool VCardStreamWriter::CanRead() const { return false; }

bool VCardStreamWriter::CanSeek() const { return false; }

bool VCardStreamWriter::CanWrite() const { return !is_disposed; }

int64_t VCardStreamWriter::Length() const { return imem->Length(); }

int64_t VCardStreamWriter::Position() const { return imem->Position(); }

void VCardStreamWriter::SetPosition(int64_t) { notImplemented("Position"); }

int64_t VCardStreamWriter::Seek(int64_t, int) { notImplemented("Seek"); }

void VCardStreamWriter::SetLength(int64_t) { notImplemented("SetLength"); }

int VCardStreamWriter::Read(QByteArray *, int, int) { notImplemented("Read"); }

void VCardStreamWriter::Write(const QByteArray *buffer, int offset, int count) {
    if (is_disposed)
        throw ObjectDisposedException(QStringLiteral("Methods were called after the stream was closed."));
    imem->Write(buffer, offset, count);
}

bool VCardStreamWriter::discarded() const { return IsAbandoned() || canc.IsCancellationRequested(); }

void VCardStreamWriter::Flush() {
    if (is_flushed)
        return;
    // Set before the work starts: if a save fails halfway, a later Dispose would otherwise run the
    // pass again and save the first cards a second time.
    is_flushed = true;
    if (discarded())
        return;
    // An unterminated card at the end (a copy cut short) is no card: only complete ones are saved.
    const QList<QByteArray> cards = VCardReader::Split(imem->Data());
    if (cards.isEmpty())
        throw FormatException(QStringLiteral("VCardStreamWriter::Flush - The data holds no vCard."));
    // Every card is converted before the first is saved, so a card that cannot be read saves none.
    std::vector<std::shared_ptr<Contact>> contacts;
    for (const QByteArray &card : cards) {
        // Phones often send cards without a UID, which address-book programs pass over.
        const QByteArray identified = VCardWriter::WithUid(card, QUuid::createUuid().toString(QUuid::WithoutBraces));
        contacts.push_back(ContactManager::ConvertVCardToContact(identified, canc));
    }
    for (const auto &contact : contacts) {
        // Asked again before each save. Contacts saved before the cancellation stay in the list;
        // they are not taken back.
        if (canc.IsCancellationRequested())
            return;
        list->SaveContact(contact, canc);
    }
}

void VCardStreamWriter::Dispose() {
    if (is_disposed)
        return;
    // Set ahead of Flush, so that when Flush throws, the destructor's own call to Dispose returns
    // at once.
    is_disposed = true;
    Flush();
}

} // namespace Corvane::LIB::FileEngine
