/*
 * Exercises the contact store in a temporary home, from access rights and stored bytes to exchange
 * with khard and vobject. The tests share one contact list and run in the order of their
 * declaration: cards saved by earlier tests are expected by later ones, such as "Robert Builder",
 * which the rename test leaves for khard to list and vobject to validate. Results are checked
 * through the API and also in the .vcf files of the list's folder.
 */
#include <QtTest>

#include <sys/stat.h>

#include "Platform/Contacts/Contact.h"
#include "Platform/Contacts/ContactList.h"
#include "Platform/Contacts/ContactManager.h"
#include "Platform/Contacts/ContactReader.h"
#include "Platform/Contacts/ContactStore.h"
#include "Platform/Errors.h"
#include "Platform/Package.h"
#include "support/ProgramRun.h"
#include "support/TempHome.h"

using namespace Platform;
using namespace Platform::Contacts;

namespace {

// A file that cannot be opened reads as empty, so comparing it with a card fails for a missing
// file as well.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t inodeOf(const QString &path) {
    // Zeroed first because the result of stat is not checked: a missing file then gives inode 0
    // instead of an indeterminate value.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

using Run = TestSupport::ProgramRun;
using TestSupport::runProgram;

// Reads until the first empty batch, which marks the end. The size is noted before that test, so
// the closing 0 is recorded too: 250 contacts give 100, 100, 50, 0.
std::vector<std::shared_ptr<Contact>> readAll(const std::shared_ptr<ContactList> &list, QList<int> *batches = nullptr) {
    std::vector<std::shared_ptr<Contact>> all;
    auto reader = list->GetContactReader();
    for (;;) {
        auto batch = reader->ReadBatch();
        if (batches)
            batches->append(int(batch.size()));
        if (batch.empty())
            return all;
        all.insert(all.end(), batch.begin(), batch.end());
    }
}

// Has neither FN nor UID, so the display name must come from N and the id from the store or the
// file name. =C3=BC is the UTF-8 form of ü, which makes the name "Anna Müller".
const QByteArray kCard21 = "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Anna;;;\r\n"
                           "TEL;CELL:+49 170 1\r\nEND:VCARD\r\n";
// Brings its own FN and an EMAIL line, so a rename can be seen to change the one and keep the
// other.
const QByteArray kCard30 = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-30\r\nFN:Bob Builder\r\nN:Builder;Bob;;;\r\n"
                           "EMAIL;TYPE=INTERNET:bob@example.org\r\nEND:VCARD\r\n";

} // namespace

class ContactStoreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    // Created once in initTestCase and kept for the whole run; deleting it or its cards in one
    // test would break the later ones.
    std::shared_ptr<ContactList> own;

    std::shared_ptr<ContactStore> store(ContactStoreAccessType type) { return ContactManager::RequestStore(type); }

private Q_SLOTS:
    // The temporary home has to exist before the first store request, so that the list's folder
    // lands below its data directory; listsByAccess checks that path. The empty result confirms
    // that no list was there beforehand.
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        auto app = store(ContactStoreAccessType::AppContactsReadWrite);
        QVERIFY(app->FindContactLists().empty());
        own = app->CreateContactList(Package::DisplayName());
        own->SetOtherAppWriteAccess(ContactListOtherAppWriteAccess::SystemOnly);
        own->SetOtherAppReadAccess(ContactListOtherAppReadAccess::Full);
        // The name and both access settings are compared in listsByAccess on a list object found
        // through a new store request, not on this one.
        own->Save();
    }

    void listsByAccess() {
        // Write access to the contacts of all apps is not granted: the request returns null and
        // does not raise.
        QVERIFY(!ContactManager::RequestStore(ContactStoreAccessType::AllContactsReadWrite));
        const QString book = home->makeFolder(QStringLiteral("other-book"));
        // The variable holds folders separated by colons. The second one does not exist and must
        // be passed over, which is why two lists are expected below and not three.
        qputenv("OSTREL_CONTACTS_READONLY", QFile::encodeName(book + u':' + home->path() + QStringLiteral("/no-such-book")));
        auto rw = store(ContactStoreAccessType::AppContactsReadWrite)->FindContactLists();
        QCOMPARE(int(rw.size()), 1);
        QCOMPARE(rw[0]->Id(), own->Id());
        QVERIFY(!rw[0]->IsReadOnly());
        QCOMPARE(rw[0]->DisplayName(), QStringLiteral("Ostrel"));
        QCOMPARE(rw[0]->SourceDisplayName(), QStringLiteral("Ostrel"));
        QCOMPARE(rw[0]->OtherAppReadAccess(), ContactListOtherAppReadAccess::Full);
        QCOMPARE(rw[0]->OtherAppWriteAccess(), ContactListOtherAppWriteAccess::SystemOnly);
        QVERIFY(rw[0]->FolderPath().startsWith(home->dataHome()));
        QVERIFY(QFile::exists(rw[0]->FolderPath() + QStringLiteral("/displayname")));
        // The app's own list comes first, then the foreign book. The same list that was writable
        // through the app store is read-only when it is found through this one.
        auto all = store(ContactStoreAccessType::AllContactsReadOnly)->FindContactLists();
        QCOMPARE(int(all.size()), 2);
        QCOMPARE(all[0]->Id(), own->Id()); // the same list, by the same id
        QVERIFY(all[0]->IsReadOnly());
        QCOMPARE(all[1]->DisplayName(), QStringLiteral("other-book"));
        QVERIFY(all[1]->IsReadOnly());
        // A foreign book is named after its folder, but its id must not be the folder's path.
        QVERIFY(!all[1]->Id().contains(QLatin1Char('/')));
        // The id resolves in the store that may see the book, and gives null in the one limited to
        // the app's own lists.
        QVERIFY(store(ContactStoreAccessType::AllContactsReadOnly)->GetContactList(all[1]->Id()));
        QVERIFY(!store(ContactStoreAccessType::AppContactsReadWrite)->GetContactList(all[1]->Id()));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 all[1]->SaveContact(ContactManager::ConvertVCardToContact(kCard30)));
        // all[0] stands for the same list as own, yet the refusal follows the store it was
        // obtained from. Were it not refused, the list used by the remaining tests would be gone.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, all[0]->Delete());
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 store(ContactStoreAccessType::AllContactsReadOnly)->CreateContactList("x"));
        // Other files of a foreign book: a FIFO named like a card is skipped at once.
        QCOMPARE(::mkfifo(QFile::encodeName(book + QStringLiteral("/pipe.vcf")).constData(), 0600), 0);
        QFile file(book + QStringLiteral("/real.vcf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kCard21);
        file.close();
        // The list object was found before real.vcf was written, so the folder's files must be
        // looked up when reading starts. The card has no UID, and its id is the file name without
        // the suffix.
        auto contacts = readAll(all[1]);
        QCOMPARE(int(contacts.size()), 1);
        QCOMPARE(contacts[0]->Id(), QStringLiteral("real"));
        QCOMPARE(contacts[0]->DisplayName(), QStringLiteral("Anna M\u00fcller"));
        qunsetenv("OSTREL_CONTACTS_READONLY");
    }

    void convertedCardsAreStoredByteForByte() {
        // Text ahead of the first BEGIN is skipped and just the first card is taken: kCard30
        // follows, but the name and the stored bytes are those of kCard21.
        auto contact = ContactManager::ConvertVCardToContact("junk before\r\n" + kCard21 + kCard30);
        QVERIFY(contact->Id().isEmpty());
        QCOMPARE(contact->DisplayName(), QStringLiteral("Anna M\u00fcller"));
        // Saving writes back into the contact passed in: it gets an id, which also names its .vcf
        // file, and the id of the list.
        own->SaveContact(contact);
        QVERIFY(!contact->Id().isEmpty());
        QCOMPARE(contact->ContactListId(), own->Id());
        const QString path = own->FolderPath() + QLatin1Char('/') + contact->Id() + QStringLiteral(".vcf");
        QCOMPARE(readFile(path), kCard21);
        // As no property was changed, the original bytes are returned rather than a newly composed
        // card; this holds for the saved contact and for one read back from disk.
        QCOMPARE(ContactManager::ConvertContactToVCard(contact), kCard21);
        auto again = own->GetContact(contact->Id());
        QVERIFY(again);
        QCOMPARE(ContactManager::ConvertContactToVCard(again), kCard21);
        QVERIFY_THROWS_EXCEPTION(FormatException, ContactManager::ConvertVCardToContact("no card here"));
        // Ids become file names, so this one would lead out of the list's folder. It gives null,
        // just as an unknown id does.
        QVERIFY(!own->GetContact(QStringLiteral("../escape")));
        QVERIFY(!own->GetContact(QStringLiteral("missing")));
    }

    void renameWritesAtomically() {
        auto contact = ContactManager::ConvertVCardToContact(kCard30);
        own->SaveContact(contact);
        const QString path = own->FolderPath() + QLatin1Char('/') + contact->Id() + QStringLiteral(".vcf");
        // While the old file exists, a new one beside it cannot have the same inode number, so a
        // changed number shows that the card was replaced and not overwritten.
        const ino_t before = inodeOf(path);
        contact->SetDisplayName(QStringLiteral("Robert Builder"));
        own->SaveContact(contact);
        QVERIFY(inodeOf(path) != before); // a new file renamed into place, never rewritten in place
        const QByteArray stored = readFile(path);
        // The rename replaces the FN line and leaves the EMAIL line with its parameter exactly as
        // it was.
        QVERIFY(stored.contains("FN:Robert Builder\r\n"));
        QVERIFY(stored.contains("EMAIL;TYPE=INTERNET:bob@example.org\r\n"));
        QCOMPARE(own->GetContact(contact->Id())->DisplayName(), QStringLiteral("Robert Builder"));
        // QDir::Hidden makes the listing include names that begin with a dot, so a hidden
        // temporary file left by a save is noticed too.
        const QStringList leftovers = QDir(own->FolderPath()).entryList(QDir::Hidden | QDir::Files).filter(".tmp");
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(' ')));
        // A contact made from nothing gets a card of its own.
        auto fresh = std::make_shared<Contact>();
        fresh->SetDisplayName(QStringLiteral("Carol Fresh"));
        own->SaveContact(fresh);
        QCOMPARE(own->GetContact(fresh->Id())->DisplayName(), QStringLiteral("Carol Fresh"));
        // The id is assigned during the save, and the card must carry the same value as its UID.
        QVERIFY(fresh->VCard().contains("UID:" + fresh->Id().toUtf8()));
        own->DeleteContact(fresh);
        QVERIFY(!own->GetContact(fresh->Id()));
        // The first delete removed the file, so a second one for the same contact raises instead
        // of passing silently.
        QVERIFY_THROWS_EXCEPTION(IOException, own->DeleteContact(fresh));
    }

    void batchedReaderReadsEveryContact() {
        // A list of its own keeps these 250 contacts out of the shared one. The number is chosen
        // to give two full batches of 100 and a partial one of 50.
        auto big = store(ContactStoreAccessType::AppContactsReadWrite)->CreateContactList(QStringLiteral("Big"));
        for (int i = 0; i < 250; ++i) {
            auto c = std::make_shared<Contact>();
            // Padding to three digits gives names like "Person 007", a different one for each
            // contact.
            c->SetDisplayName(QStringLiteral("Person %1").arg(i, 3, 10, QLatin1Char('0')));
            big->SaveContact(c);
        }
        QList<int> batches;
        auto all = readAll(big, &batches);
        QCOMPARE(batches, (QList<int>{100, 100, 50, 0}));
        // 250 distinct names among 250 contacts show that none was read twice or lost where one
        // batch ends and the next begins.
        QSet<QString> names;
        for (const auto &c : all)
            names.insert(c->DisplayName());
        QCOMPARE(names.size(), 250);
        CancellationTokenSource source;
        // The token is cancelled before the read begins, so the call must raise although contacts
        // are waiting.
        source.Cancel();
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, big->GetContactReader()->ReadBatch(source.Token()));
        // Deleting the list removes its folder from disk and leaves the shared list as the only
        // one the app store finds.
        big->Delete();
        QVERIFY(!QFileInfo::exists(big->FolderPath()));
        QCOMPARE(int(store(ContactStoreAccessType::AppContactsReadWrite)->FindContactLists().size()), 1);
    }

    void khardReadsWhatTheStoreWrote() {
        const QString config = home->path() + QStringLiteral("/khard.conf");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The address book "ostrel" is the shared list's own folder, so khard works on the very
        // files the store wrote. /bin/true as editor exits at once, so no interactive program can
        // hold up the test.
        file.write("[addressbooks]\n[[ostrel]]\npath = " + QFile::encodeName(own->FolderPath()) +
                   "\n[general]\neditor = /bin/true\nmerge_editor = /bin/true\n"
                   "[contact table]\ndisplay = formatted_name\n");
        file.close();
        auto dora = std::make_shared<Contact>();
        dora->SetDisplayName(QStringLiteral("Dora Explorer"));
        own->SaveContact(dora);
        const Run list = runProgram(QStringLiteral("khard"), {"-c", config, "list"}, home->path());
        QCOMPARE(list.code, 0);
        QVERIFY2(list.out.contains(QStringLiteral("Dora Explorer")), qPrintable(list.out));
        QVERIFY2(list.out.contains(QStringLiteral("Robert Builder")), qPrintable(list.out));
        const Run show = runProgram(QStringLiteral("khard"), {"-c", config, "show", "Dora"}, home->path());
        QCOMPARE(show.code, 0);
        QVERIFY2(show.out.contains(QStringLiteral("Dora Explorer")), qPrintable(show.out));

        // And the store reads what khard made.
        const Run made = runProgram(QStringLiteral("khard"), {"-c", config, "new", "-a", "ostrel"}, home->path(),
                             "Formatted name : Kim Khard\nFirst name : Kim\nLast name : Khard\n"
                             "Phone :\n    cell : +1 555 0100\n");
        QVERIFY2(made.code == 0, qPrintable(made.out));
        // khard adds its card behind the back of the list object, so it is found only if the new
        // reader looks at the folder again.
        bool found = false;
        for (const auto &c : readAll(own))
            found = found || c->DisplayName() == QStringLiteral("Kim Khard");
        QVERIFY(found);
    }

    void writtenCardsValidate() {
        // The 2.1 card came without FN, which vobject requires: renaming gives it one.
        for (const auto &c : readAll(own)) {
            // readAll has collected the contacts before the loop starts, so rewriting a file here
            // does not disturb the reading. The new name differs from the old one, so finding it
            // in the output below proves that the renamed card was stored.
            if (c->DisplayName() == QStringLiteral("Anna M\u00fcller")) {
                c->SetDisplayName(QStringLiteral("\u00c4nna M\u00fcller"));
                own->SaveContact(c);
            }
        }
        QStringList files;
        for (const QString &name : QDir(own->FolderPath()).entryList({QStringLiteral("*.vcf")}, QDir::Files))
            files << own->FolderPath() + QLatin1Char('/') + name;
        // At least the renamed 2.1 card, Robert Builder, Dora Explorer and Kim Khard must be
        // there.
        QVERIFY(files.size() >= 4);
        // The path is printed before its card is parsed, so after a failure the last path in the
        // output names the bad file. A validation error raises, which ends Python with a non-zero
        // code.
        const QString script = QStringLiteral(
                               "import sys, vobject\n"
                               "for path in sys.argv[1:]:\n"
                               "    print(path)\n"
                               "    text = open(path, encoding='utf-8').read()\n"
                               "    for card in vobject.readComponents(text, validate=True):\n"
                               "        card.validate(raiseException=True)\n"
                               "        print(path, card.fn.value if hasattr(card, 'fn') else '')\n");
        // With -c, sys.argv[0] is "-c" itself, so the file paths begin at index 1, where the
        // script starts.
        const Run check = runProgram(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + files,
                              home->path());
        QVERIFY2(check.code == 0, qPrintable(check.out));
        QVERIFY2(check.out.contains(QStringLiteral("Robert Builder")), qPrintable(check.out));
        QVERIFY2(check.out.contains(QStringLiteral("\u00c4nna M\u00fcller")), qPrintable(check.out));
    }
};

QTEST_GUILESS_MAIN(ContactStoreTest)
#include "ContactStore_test.moc"
