/*
 * Checks that bytes pushed through a VCardStreamWriter end up as contacts in a ContactList, one
 * per complete card, and only once the writer is flushed, disposed or destroyed. Each test builds
 * card text, writes it in one or more pieces, ends the writer in one of those ways and then reads
 * the list back by name or as stored .vcf files. The tests share one list in a temporary home, so
 * they depend on the clean-up between them to start from an empty list. Cancelled, abandoned,
 * truncated and refused input is covered too, along with which failures reach the caller and which
 * stay in the destructor.
 */
#include <QtTest>

#include "LIB/FileEngine/VCardStreamWriter.h"
#include "Platform/Contacts/Contact.h"
#include "Platform/Contacts/ContactList.h"
#include "Platform/Contacts/ContactManager.h"
#include "Platform/Contacts/ContactReader.h"
#include "Platform/Contacts/ContactStore.h"
#include "Platform/Errors.h"
#include "support/ClientTransfers.h"
#include "support/LocalFiles.h"
#include "support/ProgramRun.h"
#include "support/TempHome.h"

using namespace Corvane::LIB::FileEngine;
using namespace Platform;
using namespace Platform::Contacts;

namespace {

// Builds a complete card with CRLF line endings and no UID, so the writer has to supply one. The
// name goes into both FN and N and isn't escaped, so it must not hold a semicolon, comma or line
// break. The two lines before FN take 26 bytes, an offset that the tests cutting a card short
// depend on.
QByteArray card(const QString &name, const QByteArray &version = "3.0") {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\nFN:" + name.toUtf8() + "\r\nN:" + name.toUtf8() +
           ";;;;\r\nTEL;CELL:+1 555 0100\r\nEND:VCARD\r\n";
}

void write(ByteStream &stream, const QByteArray &data) { TestSupport::writeAll(stream, data); }

} // namespace

class VCardStreamWriterTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    // Shared by all tests and emptied by cleanup(). It is declared after the home, so it is
    // released before the home is destroyed.
    std::shared_ptr<ContactList> list;

    // Reads batches until an empty one marks the end. Sorting makes the result independent of the
    // order in which the store returns contacts, and duplicates stay in, so a card saved twice
    // shows up as two entries.
    QStringList names() {
        QStringList out;
        auto reader = list->GetContactReader();
        for (auto batch = reader->ReadBatch(); !batch.empty(); batch = reader->ReadBatch())
            for (const auto &contact : batch)
                out << contact->DisplayName();
        out.sort();
        return out;
    }

private Q_SLOTS:
    // The temporary home is set up before the store is requested, and it stays until the test
    // object goes.
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        list = ContactManager::RequestStore(ContactStoreAccessType::AppContactsReadWrite)
                   ->CreateContactList(QStringLiteral("Phone"));
    }
    // Qt Test calls this after each test function and after each data row. Without it, contacts
    // left by one row would break the exact name lists and file counts expected by the next.
    void cleanup() {
        auto reader = list->GetContactReader();
        for (auto batch = reader->ReadBatch(); !batch.empty(); batch = reader->ReadBatch())
            for (const auto &contact : batch)
                list->DeleteContact(contact);
    }

    // Follows one writer through its whole life: bytes only accumulate while it is open, the first
    // Dispose saves them, a second Dispose adds nothing, and a later write throws.
    void savesOnDisposeInChunks() {
        VCardStreamWriter writer({}, list);
        QVERIFY(writer.CanWrite() && !writer.CanRead() && !writer.CanSeek());
        const QByteArray data = card(QStringLiteral("Ann Lee"));
        // Seven bytes at a time splits property names, values and line endings across writes. The
        // card is 86 bytes long, so this makes twelve full pieces and a last one of two bytes,
        // which mid() shortens by itself.
        for (qsizetype at = 0; at < data.size(); at += 7)
            write(writer, data.mid(at, 7));
        // Both count all bytes written so far, not the size of the last piece.
        QCOMPARE(writer.Length(), int64_t(data.size()));
        QCOMPARE(writer.Position(), int64_t(data.size()));
        QVERIFY(names().isEmpty()); // nothing before the stream is closed
        writer.Dispose();
        QCOMPARE(names(), QStringList{QStringLiteral("Ann Lee")});
        // If this saved again, the count below would be 2.
        writer.Dispose();
        QCOMPARE(names().size(), 1);
        QVERIFY(!writer.CanWrite());
        QVERIFY_THROWS_EXCEPTION(ObjectDisposedException, write(writer, data));
    }

    // Two flushes and a Dispose all meet the same bytes. A single entry shows that none of them
    // saves a card that an earlier one has already saved.
    void flushSavesOnce() {
        VCardStreamWriter writer({}, list);
        write(writer, card(QStringLiteral("Once Only")));
        writer.Flush();
        writer.Flush();
        writer.Dispose();
        QCOMPARE(names(), QStringList{QStringLiteral("Once Only")});
    }

    void destroyedWithoutDisposeSaves() {
        {
            // The inner block ends the writer's life before names() looks at the list; with the
            // writer still alive, there would be nothing to find.
            VCardStreamWriter writer({}, list);
            write(writer, card(QStringLiteral("Left Open")));
        }
        QCOMPARE(names(), QStringList{QStringLiteral("Left Open")});
    }

    // A copy that was cut short never becomes a contact.
    void cancelledOrAbandonedSavesNothing_data() {
        // The two columns give all four combinations of how the copy is stopped and how the writer
        // then ends.
        QTest::addColumn<bool>("abandon");
        QTest::addColumn<bool>("dispose");
        QTest::newRow("cancelled, disposed") << false << true;
        QTest::newRow("cancelled, destroyed") << false << false;
        QTest::newRow("abandoned, disposed") << true << true;
        QTest::newRow("abandoned, destroyed") << true << false;
    }
    void cancelledOrAbandonedSavesNothing() {
        QFETCH(bool, abandon);
        QFETCH(bool, dispose);
        // Declared outside the block so that the source outlives the writer holding its token.
        CancellationTokenSource source;
        {
            auto writer = std::make_unique<VCardStreamWriter>(source.Token(), list);
            const QByteArray data = card(QStringLiteral("Half Written"));
            // Half of this 96-byte card is 48 bytes, which ends inside the N line, well before
            // END:VCARD.
            write(*writer, data.left(data.size() / 2));
            if (abandon)
                writer->Abandon();
            else
                source.Cancel();
            // This Dispose must return quietly: an exception here would fail the row, although the
            // same kind of incomplete text is a FormatException for a writer that wasn't stopped.
            // When the row skips it, the end of the block destroys the writer instead.
            if (dispose)
                writer->Dispose();
        }
        QVERIFY(names().isEmpty());
    }

    // Sends many cards in a single write, with versions 3.0 and 2.1 alternating, and expects each
    // to become its own contact.
    void wholePhoneBookBecomesOneContactPerCard() {
        QByteArray book;
        // The number is padded to three digits so that sorting by text is also sorting by number.
        // Unpadded, "Entry 99" would sort after "Entry 119" and the check of the last name would
        // fail.
        for (int i = 0; i < 120; ++i)
            book += card(QStringLiteral("Entry %1").arg(i, 3, 10, QLatin1Char('0')), i % 2 ? "2.1" : "3.0");
        VCardStreamWriter writer({}, list);
        write(writer, book);
        writer.Dispose();
        const QStringList saved = names();
        QCOMPARE(saved.size(), 120);
        QCOMPARE(saved.first(), QStringLiteral("Entry 000"));
        QCOMPARE(saved.last(), QStringLiteral("Entry 119"));
    }

    // One complete card is enough for Dispose to succeed; the unfinished one after it is left out
    // without an exception. Compare the next test, where no complete card exists at all.
    void aTruncatedLastCardIsDropped() {
        const QByteArray whole = card(QStringLiteral("Complete"));
        // Thirty bytes are the BEGIN and VERSION lines (26 bytes) plus "FN:C", so the second card
        // has a beginning but no end.
        const QByteArray cut = card(QStringLiteral("Cut Off")).left(30);
        VCardStreamWriter writer({}, list);
        write(writer, whole + cut);
        writer.Dispose();
        QCOMPARE(names(), QStringList{QStringLiteral("Complete")});
    }

    // Separates the two ways a failed save can surface: Dispose throws to its caller, while the
    // destructor keeps the failure to itself, since an exception leaving a destructor would
    // normally terminate the program.
    void noCardIsAFormatErrorButNeverFromTheDestructor() {
        {
            VCardStreamWriter writer({}, list);
            write(writer, "this is not a card");
            QVERIFY_THROWS_EXCEPTION(FormatException, writer.Dispose());
            // It does not try again.
            writer.Dispose();
            // Neither this call nor the Dispose before it may throw, as the first failure has
            // already been reported and the writer counts as finished.
            writer.Flush();
        }
        {
            // This text does begin a card, but without END:VCARD it fares no better than plain
            // text.
            VCardStreamWriter never({}, list);
            write(never, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Trunc");
        } // the destructor swallows the failure
        QVERIFY(names().isEmpty());
        // A list that refuses the contact: the failure comes from Dispose, and once only.
        auto readOnly = ContactManager::RequestStore(ContactStoreAccessType::AllContactsReadOnly)
                            ->GetContactList(list->Id());
        // The same list, opened by its Id through a read-only store. Checking IsReadOnly() first
        // ensures that the failures below come from the refusal and not from a list that couldn't
        // be opened.
        QVERIFY(readOnly && readOnly->IsReadOnly());
        {
            VCardStreamWriter refused({}, readOnly);
            write(refused, card(QStringLiteral("Refused")));
            QVERIFY_THROWS_EXCEPTION(InvalidOperationException, refused.Dispose());
        }
        {
            // The same refusal, but with no Dispose call: the save is first attempted in the
            // destructor, and leaving the block must not throw.
            VCardStreamWriter refused({}, readOnly);
            write(refused, card(QStringLiteral("Refused")));
        }
        QVERIFY(names().isEmpty());
    }

    // The writer takes bytes in order only, so reading, seeking, resizing and moving the position
    // all throw. A missing list is refused in the constructor, before any bytes could be collected
    // for it.
    void onlyWritesForward() {
        VCardStreamWriter writer({}, list);
        QByteArray buffer(4, '\0');
        QVERIFY_THROWS_EXCEPTION(NotImplementedException, writer.Read(&buffer, 0, 4));
        QVERIFY_THROWS_EXCEPTION(NotImplementedException, writer.Seek(0, ByteStream::Begin));
        QVERIFY_THROWS_EXCEPTION(NotImplementedException, writer.SetLength(0));
        QVERIFY_THROWS_EXCEPTION(NotImplementedException, writer.SetPosition(0));
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException, VCardStreamWriter({}, nullptr));
        writer.Abandon();
    }

    // A card is stored as it came; the one change is the UID added to a card without one, as a line
    // of its own after VERSION, in the card's own line ending.
    void theAddedUidIsTheOnlyChange_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("hasUid");
        // Each part of this card is something a parse and rewrite could alter: the
        // quoted-printable name with a soft line break ("=" at the line end), an unknown X-
        // property and the two spaces at the end of its value.
        QTest::newRow("2.1, quoted-printable, no UID")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;An=\r\n"
                          "na;;;\r\nTEL;CELL:+49 170 1\r\nX-CUSTOM;TYPE=a:kept as it was  \r\nEND:VCARD\r\n")
            << false;
        // Bare line feeds and a folded NOTE, whose second line starts with spaces, must survive as
        // well; the added UID line has to end in a bare line feed too.
        QTest::newRow("3.0, line feeds, no UID")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Lf Only\nNOTE:folded\n  line\nEND:VCARD\n") << false;
        QTest::newRow("3.0 with UID")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Has One\r\nUID:own-uid\r\nEND:VCARD\r\n") << true;
    }
    // Compares the stored file with the sent bytes in three parts: everything up to the end of the
    // VERSION line, the inserted UID line, and the rest.
    void theAddedUidIsTheOnlyChange() {
        QFETCH(QByteArray, sent);
        QFETCH(bool, hasUid);
        {
            VCardStreamWriter writer({}, list);
            write(writer, sent);
        }
        const QStringList files = QDir(list->FolderPath()).entryList({QStringLiteral("*.vcf")}, QDir::Files);
        // Exactly one .vcf file per contact is expected, which also relies on cleanup() having
        // removed the file of the previous row.
        QCOMPARE(files.size(), 1);
        const QByteArray stored = TestSupport::readFile(list->FolderPath() + u'/' + files.first());
        // A card that brings its own UID must be stored byte for byte, so there is no inserted
        // line to look for.
        if (hasUid) {
            QCOMPARE(stored, sent);
            return;
        }
        const QByteArray eol = sent.contains("\r\n") ? "\r\n" : "\n";
        // Offset just past the VERSION line, where the UID line must start. In the CRLF row that
        // is 13 + 13 = 26; in the line-feed row it is 12 + 12 = 24.
        const qsizetype at = sent.indexOf(eol, sent.indexOf("VERSION:")) + eol.size();
        QCOMPARE(stored.left(at), sent.left(at));
        QVERIFY(stored.mid(at).startsWith("UID:"));
        const qsizetype uidEnd = stored.indexOf(eol, at) + eol.size();
        // "UID:" is 4 bytes, so the line must be longer than 4 plus its ending; with CRLF that
        // means at least 7 bytes, which rules out an empty value.
        QVERIFY(stored.mid(at, uidEnd - at).size() > 4 + eol.size());
        // What follows the UID line must equal what followed VERSION in the sent card, so nothing
        // was dropped, reordered or folded again.
        QCOMPARE(stored.mid(uidEnd), sent.mid(at));
    }

    // What the writer saved is a valid vCard to another program's parser, in either version, and
    // every card has a UID (address books pass over a card without one).
    void savedCardsValidate() {
        VCardStreamWriter writer({}, list);
        // Covers both versions without a UID and a third card that has one, which must keep it.
        write(writer, card(QStringLiteral("Version Three")) + card(QStringLiteral("Version Two"), "2.1") +
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:kept-uid\r\nFN:Has Uid\r\nN:Uid;Has;;;\r\nEND:VCARD\r\n");
        writer.Dispose();
        QStringList files;
        for (const QString &name : QDir(list->FolderPath()).entryList({QStringLiteral("*.vcf")}, QDir::Files))
            files << list->FolderPath() + u'/' + name;
        QCOMPARE(files.size(), 3);
        // Prints one "name | uid" line per card. A card that fails validation, or one with no uid
        // to read, raises an exception, and Python then exits with a nonzero code.
        const QString script = QStringLiteral("import sys, vobject\n"
                                              "for path in sys.argv[1:]:\n"
                                              "    text = open(path, encoding='utf-8').read()\n"
                                              "    for card in vobject.readComponents(text, validate=True):\n"
                                              "        card.validate(raiseException=True)\n"
                                              "        print(card.fn.value, '|', card.uid.value)\n");
        // With -c, sys.argv[0] is "-c" itself, so the file paths start at index 1, where the
        // script begins reading.
        const auto check =
            TestSupport::runProgram(QStringLiteral("/usr/bin/python3"), QStringList{"-c", script} + files, home->path());
        QVERIFY2(check.code == 0, qPrintable(check.out));
        QVERIFY2(check.out.contains(QStringLiteral("Has Uid | kept-uid")), qPrintable(check.out));
        // One separator is printed per card, so three of them show that all three files were
        // parsed and not just that the script ended well.
        QCOMPARE(check.out.count(QStringLiteral(" | ")), 3);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(VCardStreamWriterTest)
#include "VCardStreamWriter_test.moc"
