/*
 * Drives the phonebook items against real contact folders, where the root holds contact lists as
 * folders and a list holds contacts as .vcf files. Everything shares one temporary home, one root
 * item and one foreign address book, which an environment variable announces before the first
 * listing. Contacts go in through item streams or straight through the contact store, and each
 * test then compares what the other side sees. The order of the tests matters: the creation test
 * leaves behind the application's list that the later ones use. Tests that store contacts there
 * delete them again, so that the next one can take the first entry as its own.
 */
#include <QtTest>

#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/FileItemBaseLocal.h"
#include "LIB/FileEngine/FileItemContact.h"
#include "LIB/FileEngine/FileListing.h"
#include "Platform/Contacts/Contact.h"
#include "Platform/Contacts/ContactList.h"
#include "Platform/Contacts/ContactManager.h"
#include "Platform/Contacts/ContactStore.h"
#include "Platform/Errors.h"
#include "Platform/Package.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/ClientTransfers.h"
#include "support/FakeFileItem.h"
#include "support/LocalFiles.h"
#include "support/ProgramRun.h"
#include "support/TempHome.h"

using namespace Corvane::LIB::FileEngine;
using namespace Platform::Contacts;
using Corvane::LIB::Extension::StringEx;
using TestSupport::FakeFileItem;
using TestSupport::readAll;
using TestSupport::readFile;
using TestSupport::writeFile;
using Type = ContactStoreAccessType;

namespace {

// Builds a small vCard 3.0 with the CRLF line ends the format asks for. The name goes in
// unescaped, as FN and as the family part of N, so it must hold no semicolon, comma or line break:
// "Zoe Zed" gives "N:Zoe Zed;;;;".
QByteArray card30(const QString &name) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name.toUtf8() + "\r\nN:" + name.toUtf8() +
           ";;;;\r\nTEL;TYPE=CELL:+1 555 0100\r\nEND:VCARD\r\n";
}

// Copies a card into the list item the way a transfer does: create the item, write, dispose.
FileItemPtr copyInto(const FileItemPtr &list, const QString &text, const QByteArray &card) {
    // The text only has to pass as a contact file name. The contacts are named by the cards
    // inside: a.vcf holding the cards of Dora and Erin is later listed under those two names.
    auto created = list->CreateFile({}, FakeFileItem::file(text));
    // A refused file gives null, which is passed on so that the caller's QVERIFY can report it.
    if (!created)
        return nullptr;
    auto writer = created->openToWrite({});
    TestSupport::writeAll(*writer, card);
    // Has to happen before the caller lists the contacts, as the cards become contacts when the
    // stream closes.
    writer->Dispose();
    return created;
}

// Collects the file names in sorted order, so that comparisons do not depend on the order in which
// the store hands out its contacts.
QStringList texts(const FileListing &listing) {
    QStringList out;
    for (const auto &item : listing)
        out << item->Text();
    out.sort();
    return out;
}

} // namespace

// QtTest runs the private slots in the order of their declaration, so moving one changes the state
// the others start from. A slot ending in _data feeds rows to the test of the same name. The
// helpers stay outside the slots section, or those without arguments would be run as tests.
class FileItemContactTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    QString book; // an address book of another program, shown read-only
    // Shared by all tests, so a text given to it by renaming would show in the later ones;
    // renameList puts the default back.
    FileItemPtr root = std::make_shared<FileItemContact>();

    // Lists the root anew on each call, so the item reflects what is stored now. It relies on the
    // application's list coming first: while that list does not exist, the first entry is whatever
    // else the root shows.
    FileItemPtr ownList() {
        auto lists = root->GetListing({});
        return lists->isEmpty() ? nullptr : lists->first();
    }

    // Deletes contact by contact, so the list itself keeps its id and name. A QVERIFY that fails
    // in here marks the test as failed but returns from this helper alone, and the calling test
    // runs on.
    void clearOwnList() {
        auto list = ownList();
        // The named variable keeps the listing alive while the loop runs over the object behind
        // it.
        const auto contacts = list->GetListing({});
        for (const auto &contact : *contacts)
            QVERIFY(contact->Delete({}));
    }

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        // The folder name doubles as the display name of the foreign list, which a later test
        // compares.
        book = home->makeFolder(QStringLiteral("other-book"));
        // Without OSTREL_SOURCE_DIR the path starts at /tests, the copy fails and the run stops
        // here.
        QVERIFY(QFile::copy(qEnvironmentVariable("OSTREL_SOURCE_DIR") +
                                QStringLiteral("/tests/LIB/FileEngine/contacts/phone_qp21.vcf"),
                            book + QStringLiteral("/juergen.vcf")));
        QVERIFY(writeFile(book + QStringLiteral("/zoe.vcf"), card30(QStringLiteral("Zoe Zed"))));
        // Set before any test lists the root, so that this folder turns up there as a read-only
        // list.
        qputenv("OSTREL_CONTACTS_READONLY", QFile::encodeName(book));
    }

    // The root is a folder of lists without content of its own: it gives no streams and no system
    // item, and refuses files. It can be renamed because that changes no more than its shown text.
    void rootItem() {
        QVERIFY(root->IsRoot() && root->IsPath());
        QCOMPARE(root->Name(), StringEx::VIRTUAL_CHR + QStringLiteral("fsys_phonebook"));
        QCOMPARE(root->Text(), QStringLiteral("Contacts"));
        QCOMPARE(root->URI(), QStringLiteral("phonebook://"));
        QCOMPARE(root->Icon(), QStringLiteral("phonebook"));
        QCOMPARE(root->Attrib(), QStringLiteral("read-write"));
        // Size and date have no meaning for the root, which answers with fixed values instead of
        // failing.
        QCOMPARE(root->Size(), int64_t(-1));
        QCOMPARE(root->Modified(), FileItem::MinimumDate());
        QVERIFY(!root->CanCreateFile() && !root->CanDelete() && root->CanRename());
        QVERIFY(root->Exists({}));
        QVERIFY(!root->SystemItem().has_value());
        QVERIFY(!root->openForRead({}) && !root->openToWrite({}));
        // A list would accept this name, so the refusal comes from the root and not from the
        // extension.
        QVERIFY(!root->CreateFile({}, FakeFileItem::file(QStringLiteral("a.vcf"))));
        QVERIFY(!root->Delete({}));
    }

    // Run first: the application has no list yet.
    void applicationListCreatedOnce() {
        QVERIFY(!FileItemContact::HasApplicationContactList());
        auto created = FileItemContact::CreateApplicationContactList();
        QVERIFY(created);
        // Without a name of its own, the list is called after the application package.
        QCOMPARE(created->DisplayName(), Platform::Package::DisplayName());
        QVERIFY(FileItemContact::HasApplicationContactList());
        // A second creation gives null rather than an exception or the existing list, with or
        // without a name.
        QVERIFY(!FileItemContact::CreateApplicationContactList());
        QVERIFY(!FileItemContact::CreateApplicationContactList(QStringLiteral("Second")));
        // Others may read it all; only the system may change it.
        auto stored = ContactManager::RequestStore(Type::AppContactsReadWrite)->GetContactList(created->Id());
        // The list was looked up by its id in the store, so these are the rights it was saved
        // with.
        QCOMPARE(stored->OtherAppReadAccess(), ContactListOtherAppReadAccess::Full);
        QCOMPARE(stored->OtherAppWriteAccess(), ContactListOtherAppWriteAccess::SystemOnly);
        // The flag and the call have to agree: with the one list present, the root offers no
        // creation and refuses it when asked anyway.
        QVERIFY(!root->CanCreateFolder());
        QVERIFY(!root->CreateFolder({}, QStringLiteral("Another"), {}));

        // Deleting the list lets the root create one again, once.
        auto list = ownList();
        // The Name of a list item is the list's id, while Text carries the display name.
        QCOMPARE(list->Name(), created->Id());
        QVERIFY(list->Delete({}));
        // The item outlives its list and has to notice that the list is gone.
        QVERIFY(!list->Exists({}));
        // The same root object now answers differently, so the flag follows the store and is not
        // fixed when the root is made.
        QVERIFY(root->CanCreateFolder());
        auto made = root->CreateFolder({}, QStringLiteral("Mine"), {});
        QVERIFY(made);
        QCOMPARE(made->Text(), QStringLiteral("Mine"));
        QVERIFY(made->IsPath() && !made->IsRoot());
        QVERIFY(!root->CanCreateFolder());
        // A cancelled creation creates nothing and raises nothing.
        QVERIFY(made->Delete({}));
        Platform::CancellationTokenSource source;
        source.Cancel();
        // An already cancelled token gives null here, whereas Exists throws for one.
        QVERIFY(!FileItemContact::CreateApplicationContactList(source.Token(), std::nullopt));
        QVERIFY(!FileItemContact::HasApplicationContactList());
        // Leaves a list with the default name in place, which the remaining tests work on.
        QVERIFY(FileItemContact::CreateApplicationContactList());
    }

    void rootListsOwnListFirstAndOthersReadOnly() {
        auto lists = root->GetListing({});
        QCOMPARE(lists->size(), 2); // the own list is reached by both accesses but listed once
        const FileItemPtr own = lists->at(0), other = lists->at(1);
        QCOMPARE(own->Attrib(), QStringLiteral("read-write"));
        // A list is a folder with a single level: it takes contact files but no folders.
        QVERIFY(own->CanCreateFile() && own->CanDelete() && own->CanRename() && !own->CanCreateFolder());
        QCOMPARE(own->Icon(), QStringLiteral("path"));
        QCOMPARE(own->URI(), QStringLiteral("phonebook://") + own->Name() + u'/');
        QCOMPARE(other->Attrib(), QStringLiteral("read-only"));
        QCOMPARE(other->Text(), QStringLiteral("other-book"));
        QVERIFY(!other->CanCreateFile() && !other->CanDelete() && !other->CanRename());
        // The own list takes files with this extension, so it is the read-only access that refuses
        // this one.
        QVERIFY(!other->CreateFile({}, FakeFileItem::file(QStringLiteral("new.vcf"))));
        QVERIFY(!other->Delete({}));
        QVERIFY(!other->Rename({}, QStringLiteral("Renamed")));
        QVERIFY(other->Exists({}));
        auto contacts = other->GetListing({});
        // The names come from the cards and not from the files, which are called juergen.vcf and
        // zoe.vcf.
        QCOMPARE(texts(*contacts), (QStringList{QStringLiteral("J\u00fcrgen M\u00fcller.vcf"), QStringLiteral("Zoe Zed.vcf")}));
        // For each contact the flags are checked together with the calls, since a caller may try
        // the call without asking the flag first.
        for (const auto &contact : *contacts) {
            QCOMPARE(contact->Attrib(), QStringLiteral("read-only"));
            QVERIFY(!contact->CanDelete() && !contact->CanRename() && !contact->IsPath());
            QVERIFY(!contact->Delete({}));
            QVERIFY(!contact->Rename({}, QStringLiteral("x")));
            QVERIFY(!contact->openToWrite({}));
            // A contact is no folder, so its listing is null and not an empty one.
            QVERIFY(!contact->GetListing({}));
            QVERIFY(contact->Exists({}));
        }
        // Looks at the folder itself: none of the refused calls may have removed, renamed or added
        // a file.
        QCOMPARE(QDir(book).entryList(QDir::Files), (QStringList{QStringLiteral("juergen.vcf"), QStringLiteral("zoe.vcf")}));
    }

    // The vCard 2.1 card of a phone: QUOTED-PRINTABLE names with a soft line break, read as its
    // display name, and handed out byte for byte.
    void quotedPrintableCard() {
        // Index 1 is the foreign book, as the own list comes first.
        auto other = root->GetListing({})->at(1);
        FileItemPtr juergen;
        const auto contacts = other->GetListing({});
        for (const auto &contact : *contacts)
            if (contact->Name() == QStringLiteral("juergen"))
                juergen = contact;
        QVERIFY(juergen);
        QCOMPARE(juergen->Text(), QStringLiteral("J\u00fcrgen M\u00fcller.vcf"));
        QCOMPARE(juergen->Icon(), QStringLiteral("contact"));
        QCOMPARE(*juergen->FileType(), QStringLiteral("contact"));
        // The contact's address is built on the list's address and ends in a slash as well, though
        // a contact is no path.
        QCOMPARE(juergen->URI(), QStringLiteral("phonebook://") + other->Name() + QStringLiteral("/juergen/"));
        // The cast throws if the item carries anything but a shared pointer to a Contact.
        auto contact = std::any_cast<std::shared_ptr<Contact>>(juergen->SystemItem());
        QCOMPARE(contact->Id(), QStringLiteral("juergen"));
        auto reader = juergen->openForRead({});
        QVERIFY(reader);
        // Compared with the file's raw bytes, because a card parsed and written out again could
        // lose its encoding and line folding.
        QCOMPARE(readAll(*reader), readFile(book + QStringLiteral("/juergen.vcf")));
        // And copied into the own list, it becomes a contact of the same name.
        auto copied = copyInto(ownList(), juergen->Text(), readAll(*juergen->openForRead({})));
        QVERIFY(copied);
        QStringList names = texts(*ownList()->GetListing({}));
        // The list was empty before, so the copy has to be the one entry in it.
        QCOMPARE(names, QStringList{QStringLiteral("J\u00fcrgen M\u00fcller.vcf")});
        clearOwnList();
    }

    void moreContactsThanOneReaderBatch() {
        // Needs the list left by the creation test, as front() must not be called on an empty
        // result.
        auto list = ContactManager::RequestStore(Type::AppContactsReadWrite)->FindContactLists().front();
        for (int i = 0; i < 250; ++i)
            list->SaveContact(ContactManager::ConvertVCardToContact(card30(QStringLiteral("Person %1").arg(i))));
        auto listing = ownList()->GetListing({});
        QCOMPARE(listing->size(), 250);
        QSet<QString> names;
        for (const auto &item : *listing)
            names.insert(item->Text());
        // The count alone would miss a contact listed twice in place of another; 250 different
        // names rule that out.
        QCOMPARE(names.size(), 250);
        QVERIFY(names.contains(QStringLiteral("Person 249.vcf")));
        // Cancelled before it starts: nothing.
        Platform::CancellationTokenSource source;
        source.Cancel();
        // A cancelled listing is null, while the emptied list below gives a listing without
        // entries. Callers can tell the two apart.
        QVERIFY(!ownList()->GetListing(source.Token()));
        clearOwnList();
        QVERIFY(ownList()->GetListing({})->isEmpty());
    }

    void onlyContactFilesBecomeContacts() {
        auto list = ownList();
        // Unsuitable sources give null and no exception, be it a wrong extension, a folder or no
        // source at all.
        QVERIFY(!list->CreateFile({}, FakeFileItem::file(QStringLiteral("notes.txt"))));
        // The extension fits here, so it is being a folder that counts.
        QVERIFY(!list->CreateFile({}, FakeFileItem::folder(QStringLiteral("folder.vcf"))));
        QVERIFY(!list->CreateFile({}, nullptr));
        // The long extension is accepted too, and case does not matter.
        auto created = list->CreateFile({}, FakeFileItem::file(QStringLiteral("Card.VCARD")));
        QVERIFY(created);
        QVERIFY(!created->IsPath());
        // Nothing is stored until the stream is written and closed.
        QVERIFY(list->GetListing({})->isEmpty());
        // The list itself is a folder and has no content to stream.
        QVERIFY(!list->openForRead({}) && !list->openToWrite({}));
    }

    // One trailing .vcf is cut in any mix of case, and no more than one: "Carl.vcf.VCF" is stored
    // as "Carl.vcf" and then shown as "Carl.vcf.vcf". Any other ending belongs to the name, so
    // "Carl.txt" is shown as "Carl.txt.vcf".
    void renameStripsTheExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("lower") << QStringLiteral("Carl.vcf") << QStringLiteral("Carl");
        QTest::newRow("upper") << QStringLiteral("Carl.VCF") << QStringLiteral("Carl");
        QTest::newRow("mixed") << QStringLiteral("Carl.vCf") << QStringLiteral("Carl");
        QTest::newRow("only the last") << QStringLiteral("Carl.vcf.VCF") << QStringLiteral("Carl.vcf");
        QTest::newRow("none") << QStringLiteral("Carl") << QStringLiteral("Carl");
        QTest::newRow("other extension") << QStringLiteral("Carl.txt") << QStringLiteral("Carl.txt");
    }
    void renameStripsTheExtension() {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        auto created = copyInto(ownList(), QStringLiteral("x.vcf"), card30(QStringLiteral("Before")));
        // Taken from a new listing, since the item returned by the copy was made before anything
        // was stored.
        auto item = ownList()->GetListing({})->first();
        QVERIFY(item->Rename({}, name));
        // The renamed item has to show the new name at once, without being listed again.
        QCOMPARE(item->Text(), stored + QStringLiteral(".vcf"));
        auto again = ownList()->GetListing({});
        // Renaming changes the contact in place; saving it as a new one would leave two entries.
        QCOMPARE(again->size(), 1);
        QCOMPARE(again->first()->Text(), stored + QStringLiteral(".vcf"));
        QCOMPARE(std::any_cast<std::shared_ptr<Contact>>(again->first()->SystemItem())->DisplayName(), stored);
        clearOwnList();
    }

    void renameList() {
        auto list = ownList();
        QVERIFY(list->Rename({}, QStringLiteral("Family")));
        // Asks a newly listed item, so the name must have reached the store and not just the item
        // that was renamed.
        QCOMPARE(ownList()->Text(), QStringLiteral("Family"));
        // An empty name brings back the default: the package's display name for the list,
        // "Contacts" for the root.
        QVERIFY(list->Rename({}, QString()));
        QCOMPARE(ownList()->Text(), Platform::Package::DisplayName());
        QVERIFY(root->Rename({}, QStringLiteral("People")));
        QCOMPARE(root->Text(), QStringLiteral("People"));
        QVERIFY(root->Rename({}, QString()));
        QCOMPARE(root->Text(), QStringLiteral("Contacts"));
    }

    // A contact's display name is anybody's text: as a file name it names one entry of the folder
    // it is copied to, never a path.
    void displayNamesBecomeSafeFileNames_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("text"); // "%id" stands for the contact's id
        QTest::newRow("plain") << QStringLiteral("Ann Lee") << QStringLiteral("Ann Lee.vcf");
        // Each slash becomes an underscore and the dots stay, so the result is one odd file name
        // without any folder part.
        QTest::newRow("slashes") << QStringLiteral("../../etc/passwd") << QStringLiteral(".._.._etc_passwd.vcf");
        QTest::newRow("control") << QStringLiteral("a\tb") << QStringLiteral("a_b.vcf");
        // From this row on, the display name offers nothing usable as a file name, and the
        // contact's id replaces it as a whole.
        QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("%id.vcf");
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("%id.vcf");
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("%id.vcf");
        QTest::newRow("empty") << QString() << QStringLiteral("%id.vcf");
    }
    void displayNamesBecomeSafeFileNames() {
        QFETCH(QString, display);
        QFETCH(QString, text);
        auto store = ContactManager::RequestStore(Type::AppContactsReadWrite)->FindContactLists().front();
        // A card with that FN and no other name.
        QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:+1 555 0100\r\nEND:VCARD\r\n";
        // Inserts the FN line in front of the single TEL line. An empty name adds no line, so that
        // row tests a card without FN.
        if (!display.isEmpty())
            card.replace("TEL:", "FN:" + display.toUtf8() + "\r\nTEL:");
        store->SaveContact(ContactManager::ConvertVCardToContact(card));
        auto item = ownList()->GetListing({})->first();
        // The id is known only after saving, so the placeholder is filled in here; a contact
        // item's Name is its id.
        text.replace(QStringLiteral("%id"), item->Name());
        QCOMPARE(item->Text(), text);
        // Each row gets a folder of its own, such as "copies-dot", so that the entry list below
        // shows one copy.
        const QString target = home->makeFolder(QStringLiteral("copies-%1").arg(QTest::currentDataTag()));
        auto folder = std::make_shared<FileItemBaseLocal>(Platform::Storage::StorageFolder::GetFolderFromPath(target));
        auto copy = folder->CreateFile({}, item);
        QVERIFY(copy);
        // The copy takes its name when its write commits.
        copy->openToWrite({})->Dispose();
        // Hidden is needed because ".._.._etc_passwd.vcf" starts with a dot and would otherwise be
        // left out.
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{text});
        clearOwnList();
    }

    void existsFollowsTheStore() {
        copyInto(ownList(), QStringLiteral("x.vcf"), card30(QStringLiteral("Short Lived")));
        auto item = ownList()->GetListing({})->first();
        QVERIFY(item->Exists({}));
        QVERIFY(item->Delete({}));
        // The same item is asked before and after, so it has to look at the store again each time.
        QVERIFY(!item->Exists({}));
        Platform::CancellationTokenSource source;
        source.Cancel();
        // A cancelled check throws, because false would read as "the list is gone".
        QVERIFY_THROWS_EXCEPTION(Platform::OperationCanceledException, ownList()->Exists(source.Token()));
    }

    // Written through the items, read by another program, and the other way round.
    void khardInteroperability() {
        if (QStandardPaths::findExecutable(QStringLiteral("khard")).isEmpty())
            QSKIP("khard is not installed");
        auto store = ContactManager::RequestStore(Type::AppContactsReadWrite)->FindContactLists().front();
        const QString config = home->path() + QStringLiteral("/khard.conf");
        // Points khard at the very folder the store writes to. The editors are set to a program
        // that exits at once, so khard cannot sit waiting for one.
        QVERIFY(writeFile(config, "[addressbooks]\n[[ostrel]]\npath = " + QFile::encodeName(store->FolderPath()) +
                                      "\n[general]\neditor = /bin/true\nmerge_editor = /bin/true\n"
                                      "[contact table]\ndisplay = formatted_name\n"));
        // Two cards in one written stream become two contacts.
        QVERIFY(copyInto(ownList(), QStringLiteral("a.vcf"),
                         card30(QStringLiteral("Dora Explorer")) + card30(QStringLiteral("Erin Example"))));
        const auto list = TestSupport::runProgram(QStringLiteral("khard"), {"-c", config, "list"}, home->path());
        QVERIFY2(list.code == 0, qPrintable(list.out));
        QVERIFY2(list.out.contains(QStringLiteral("Dora Explorer")), qPrintable(list.out));
        QVERIFY2(list.out.contains(QStringLiteral("Erin Example")), qPrintable(list.out));
        const auto show = TestSupport::runProgram(QStringLiteral("khard"), {"-c", config, "show", "Erin"}, home->path());
        QVERIFY2(show.code == 0 && show.out.contains(QStringLiteral("+1 555 0100")), qPrintable(show.out));

        // The fields are given in the text form of khard's own contact template. The phone number
        // differs from the one in card30, so finding it below proves that khard's data was read.
        const auto made = TestSupport::runProgram(QStringLiteral("khard"), {"-c", config, "new", "-a", "ostrel"},
                                                  home->path(),
                                                  "Formatted name : Kim Khard\nFirst name : Kim\nLast name : Khard\n"
                                                  "Phone :\n    cell : +1 555 0199\n");
        QVERIFY2(made.code == 0, qPrintable(made.out));
        auto listing = ownList()->GetListing({});
        // Three entries mean that khard's contact joined the two written here and replaced
        // neither.
        QCOMPARE(texts(*listing), (QStringList{QStringLiteral("Dora Explorer.vcf"), QStringLiteral("Erin Example.vcf"),
                                               QStringLiteral("Kim Khard.vcf")}));
        for (const auto &item : *listing) {
            if (item->Text() == QStringLiteral("Kim Khard.vcf")) {
                QVERIFY(readAll(*item->openForRead({})).contains("+1 555 0199"));
            }
        }
        clearOwnList();
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include that follows is required
// because a Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(FileItemContactTest)
#include "FileItemContact_test.moc"
