/*
 * Tests the settings list and its XML file: the defaults, the exact bytes written, other writings
 * and damaged ones, failed saves, and the push of two values into BTSettings. Small helpers build
 * documents item by item, so a row can replace one item and keep the other six at their defaults.
 * Settings::Current() and BTSettings are shared by the whole process, so init() resets both and
 * empties the local folder before each row. Default() must first be called while BTSettings still
 * has its own values.
 */
#include <QtTest>

#include <csignal>
#include <cmath>
#include <sys/resource.h>
#include <unistd.h>

#include "GUI/Ostrel/Settings.h"
#include "LIB/Bluetooth/BTSettings.h"
#include "Platform/Errors.h"
#include "Platform/Storage/ApplicationData.h"
#include "support/LocalFiles.h"
#include "support/TempHome.h"

using Corvane::GUI::Ostrel::Settings;
using Corvane::LIB::Bluetooth::BTSettings;
using Corvane::LIB::Bluetooth::EVCard;
using TestSupport::readFile;
using TestSupport::writeFile;
using Item = Settings::Item;
using TriState = Settings::TriState;
using Value = Settings::Value;

namespace {

// The default namespace declared here also covers the anyType elements inside, so an item has to
// declare only the namespace of its contract.
const QString ROOT_OPEN = QStringLiteral(
    "<ArrayOfanyType xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\" "
    "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">");
const QString ROOT_CLOSE = QStringLiteral("</ArrayOfanyType>");

// The text goes in unescaped, which lets rows pass markup such as "<b>180</b>" or "&e;". The
// places are filled in one pass, so a "%1" in the text would stay.
QString item(const QString &ns, const QString &contract, const QString &text) {
    return QStringLiteral("<anyType xmlns:d2p1=\"%1\" i:type=\"d2p1:%2\">%3</anyType>").arg(ns, contract, text);
}
// Takes text and not a number, so rows can write forms that no formatter would give, such as
// "32,768" or "1e400".
QString number(const QString &text) { return item(QStringLiteral("http://www.w3.org/2001/XMLSchema"), "double", text); }
QString boolean(const QString &text) { return item(QStringLiteral("http://www.w3.org/2001/XMLSchema"), "boolean", text); }
// The contract name has the outer type and a dot in front, exactly as it is written to the file.
QString triState(const QString &text) {
    return item(QStringLiteral("http://schemas.datacontract.org/2004/07/Corvane.GUI.Ostrel"), "Settings.TriState", text);
}
QString evCard(const QString &text) {
    return item(QStringLiteral("http://schemas.datacontract.org/2004/07/Corvane.LIB.Bluetooth"), "EVCard", text);
}

// The items of the default file, in index order.
QStringList defaultItems() {
    // The order must follow the index constants of Settings, because withItem() uses them as
    // positions here; the buffer size comes last. The values must match Settings::Default().
    return {number("180"),   number("640"),      triState("AUTO"), triState("AUTO"),
            boolean("true"), evCard("VCARD21"), number("32768")};
}
QString document(const QStringList &items) { return ROOT_OPEN + items.join(QString()) + ROOT_CLOSE; }
// The index has to lie within the seven default items.
QString withItem(int index, const QString &replacement) {
    QStringList items = defaultItems();
    items[index] = replacement;
    return document(items);
}

QString settingsPath() { return Platform::Storage::ApplicationData::LocalFolderPath() + "/" + Settings::FILENAME; }
// Hidden files are listed too, so a temporary file left behind under a dotted name would be
// noticed.
QStringList localFiles() {
    return QDir(Platform::Storage::ApplicationData::LocalFolderPath()).entryList(QDir::Files | QDir::Hidden);
}

// Comparing items compares the boxes and not what is in them. This unpacks them for tests that
// care about the values; none of the items may be null.
std::vector<Value> valuesOf(const std::vector<Item> &items) {
    std::vector<Value> values;
    for (const Item &item : items)
        values.push_back(*item);
    return values;
}

void setBTSettings(uint16_t size, EVCard card) {
    BTSettings::max_receive_buffer_size = size;
    BTSettings::pbap_vcard_version = card;
}

// Each value differs from its default, so one that was not loaded shows up. The two three-state
// values also differ from each other, which would reveal a swap.
const std::vector<Value> CHANGED = {200.5, 1000.0, TriState::ENABLED, TriState::DISABLED, false, EVCard::VCARD30, 4096.0};

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

    // A list with the values of CHANGED, boxed anew.
    static std::shared_ptr<Settings> changed() {
        // New boxes on every call, so to the live set each of them is a different item even when
        // the value is equal.
        std::vector<Item> items;
        for (const Value &value : CHANGED)
            items.push_back(Settings::Box(value));
        return std::make_shared<Settings>(items);
    }

private Q_SLOTS:
    void initTestCase() {
        // Comes first, so that the folder of the tests and not the user's own is used from the
        // start.
        home = std::make_unique<Testing::TempHome>();
        // Has to happen before Default() is first called, so that a value from the calling
        // environment cannot choose another device family.
        qunsetenv("OSTREL_DEVICE_FAMILY");
        // Default() takes the buffer size from here, so an earlier change to it is reported now
        // and not as a puzzling failure in later tests.
        QCOMPARE(BTSettings::max_receive_buffer_size.load(), uint16_t(32768));
        Settings::Default(); // the defaults are taken now, from the desktop family and BTSettings' own values
    }
    void init() {
        // Also removes files that an earlier row had set aside, which would upset the file counts.
        for (const QString &name : localFiles())
            QFile::remove(Platform::Storage::ApplicationData::LocalFolderPath() + "/" + name);
        // Has to run before the next line: applying the defaults can push the buffer size into
        // BTSettings and would overwrite the 1234.
        Settings::Current().apply(Settings::Default());
        setBTSettings(1234, EVCard::VCARD21); // a value nothing else gives, to see whether a push happened
    }

    void defaults() {
        const std::vector<Value> expected = {180.0, 640.0, TriState::AUTO, TriState::AUTO, true, EVCard::VCARD21, 32768.0};
        QVERIFY(valuesOf(Settings::Default()) == expected);
        // Holds only because applying takes over the boxes themselves instead of copying their
        // values.
        QVERIFY(Settings::Current().Items() == Settings::Default()); // the very same boxes
        QCOMPARE(Settings::Current().DualManagerPortrait(), TriState::AUTO);
        QCOMPARE(Settings::Current().DualManagerLandscape(), TriState::AUTO);
    }

    void defaultFileByteForByte() {
        QVERIFY(Settings::Current().saveXML(Settings::FILENAME));
        // Spelled out in full rather than built with the helpers above, so that a mistake in them
        // cannot hide a change of the format.
        QCOMPARE(readFile(settingsPath()),
                 QByteArray("<ArrayOfanyType xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\" "
                            "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
                            "<anyType xmlns:d2p1=\"http://www.w3.org/2001/XMLSchema\" i:type=\"d2p1:double\">180</anyType>"
                            "<anyType xmlns:d2p1=\"http://www.w3.org/2001/XMLSchema\" i:type=\"d2p1:double\">640</anyType>"
                            "<anyType xmlns:d2p1=\"http://schemas.datacontract.org/2004/07/Corvane.GUI.Ostrel\" "
                            "i:type=\"d2p1:Settings.TriState\">AUTO</anyType>"
                            "<anyType xmlns:d2p1=\"http://schemas.datacontract.org/2004/07/Corvane.GUI.Ostrel\" "
                            "i:type=\"d2p1:Settings.TriState\">AUTO</anyType>"
                            "<anyType xmlns:d2p1=\"http://www.w3.org/2001/XMLSchema\" i:type=\"d2p1:boolean\">true</anyType>"
                            "<anyType xmlns:d2p1=\"http://schemas.datacontract.org/2004/07/Corvane.LIB.Bluetooth\" "
                            "i:type=\"d2p1:EVCard\">VCARD21</anyType>"
                            "<anyType xmlns:d2p1=\"http://www.w3.org/2001/XMLSchema\" i:type=\"d2p1:double\">32768</anyType>"
                            "</ArrayOfanyType>"));
        QCOMPARE(localFiles(), QStringList{Settings::FILENAME}); // nothing left beside it
    }

    void roundTrip() {
        // A separate list is saved, so the live set still has the defaults and every changed value
        // must come from the file.
        QVERIFY(changed()->saveXML(Settings::FILENAME));
        QVERIFY(Settings::Current().loadXML(Settings::FILENAME));
        QVERIFY(valuesOf(Settings::Current().Items()) == CHANGED);
        QCOMPARE(Settings::Current().DualManagerPortrait(), TriState::ENABLED);
        QCOMPARE(Settings::Current().DualManagerLandscape(), TriState::DISABLED);
        // Loading into the live set also pushes the two Bluetooth values; init() had left 1234 and
        // VCARD21 here.
        QCOMPARE(BTSettings::max_receive_buffer_size.load(), uint16_t(4096));
        QCOMPARE(BTSettings::pbap_vcard_version.load(), EVCard::VCARD30);
        QCOMPARE(localFiles(), QStringList{Settings::FILENAME});
    }

    // Other writings of the same document: prefixes, declarations, attribute order, layout.
    void readsOtherWritings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<Value>("value");
        const QString xs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
        // In the last item the type attribute uses the prefix q before the declaration of q in the
        // same tag, so a prefix can be resolved only once all attributes of the element are known.
        QTest::newRow("declaration, other prefixes, type before its declaration")
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                              "<a:ArrayOfanyType xmlns:a=\"http://schemas.microsoft.com/2003/10/Serialization/"
                              "Arrays\" xmlns:x=\"http://www.w3.org/2001/XMLSchema-instance\">") +
                   defaultItems().mid(0, 6).join(QString()).replace("<anyType", "<a:anyType")
                       .replace("</anyType>", "</a:anyType>").replace("i:type", "x:type") +
                   QStringLiteral("<a:anyType x:type=\"q:double\" xmlns:q=\"%1\">512</a:anyType></a:ArrayOfanyType>")
                       .arg(xs)
            << int(Settings::RECV_BUFFER) << Value(512.0);
        // The last item uses a prefix it does not declare itself, so the lookup has to take in the
        // declarations of the enclosing elements.
        QTest::newRow("contract namespace declared on the root")
            << QStringLiteral("<ArrayOfanyType xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\" "
                              "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:s=\"%1\">")
                       .arg(xs) +
                   defaultItems().mid(0, 6).join(QString()) +
                   QStringLiteral("<anyType i:type=\"s:double\">300</anyType>") + ROOT_CLOSE
            << int(Settings::RECV_BUFFER) << Value(300.0);
        // Puts a line break and a comment at every boundary between two tags, and one more comment
        // after the root; none of them may count as content.
        QTest::newRow("indented, with comments")
            << QString(document(defaultItems()).replace("><", ">\n  <!-- c -->\n<") + "\n<!-- end -->\n")
            << int(Settings::PANE_LENGTH) << Value(180.0);
        // XML Schema also allows 0 and 1 for a boolean. The default is true, so false shows that
        // the digit was read.
        QTest::newRow("boolean as digit") << withItem(Settings::BTN_MULTISELECT, boolean(" 0 "))
                                          << int(Settings::BTN_MULTISELECT) << Value(false);
        // The fraction is kept in the list: 4.0965E3 is 4096.5. Rounding happens only when the
        // value is pushed into BTSettings.
        QTest::newRow("number with exponent") << withItem(Settings::RECV_BUFFER, number("4.0965E3"))
                                              << int(Settings::RECV_BUFFER) << Value(4096.5);
        QTest::newRow("number with spaces") << withItem(Settings::PANE_LENGTH, number("\n 0.5 "))
                                            << int(Settings::PANE_LENGTH) << Value(0.5);
        // Encoded as UTF-8, the mark becomes three bytes in front of the root element.
        QTest::newRow("byte-order mark") << QString(QChar(0xFEFF) + withItem(Settings::VCARD_VERSION, evCard("VCARD30")))
                                         << int(Settings::VCARD_VERSION) << Value(EVCard::VCARD30);
    }
    void readsOtherWritings() {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(Value, value);
        QVERIFY(writeFile(settingsPath(), text.toUtf8()));
        QVERIFY(Settings::Current().loadXML(Settings::FILENAME));
        QVERIFY(*Settings::Current().at(index) == value);
        // A file that loads keeps its name; only a damaged one is set aside.
        QCOMPARE(localFiles(), QStringList{Settings::FILENAME});
    }

    // Each loads nothing: false, the live set and BTSettings untouched, the file set aside with its bytes.
    void damagedFilesLoadNothing_data() {
        QTest::addColumn<QByteArray>("file"); // null: no file at all
        // A document that loads. Most rows change it in one place, so the refusal can be put down
        // to that change.
        const QString good = document(defaultItems());
        const auto row = [](const char *name, const QString &text) { QTest::newRow(name) << text.toUtf8(); };
        QTest::newRow("missing") << QByteArray();
        // Empty but not null, so this row does write a file, one of zero bytes.
        QTest::newRow("empty") << QByteArray("");
        // The closing tag has 17 characters; with ten cut off, the text ends in "</Array" and the
        // root is never closed.
        row("truncated", good.left(good.size() - 10));
        // The replacement hits the opening and the closing tag alike, so the text stays
        // well-formed and only the name is wrong.
        row("wrong root", QString(good).replace("ArrayOfanyType", "ArrayOfstring"));
        row("wrong namespace", QString(good).replace("Serialization/Arrays", "Serialization/Other"));
        row("unknown contract", withItem(0, item("http://www.w3.org/2001/XMLSchema", "int", "180")));
        // The local name is right, so the namespace has to be compared as well.
        row("contract of another namespace", withItem(0, item("http://example.org/", "double", "180")));
        // In this row and the next two the item is valid in itself but of a kind that does not
        // belong at its index.
        row("boolean at a dual-pane index", withItem(Settings::DUAL_PORTRAIT, boolean("true")));
        row("number at the vCard index", withItem(Settings::VCARD_VERSION, number("1")));
        row("three-state at the buffer index", withItem(Settings::RECV_BUFFER, triState("ENABLED")));
        row("unknown member", withItem(Settings::DUAL_LANDSCAPE, triState("MAYBE")));
        row("member in lower case", withItem(Settings::VCARD_VERSION, evCard("vcard30")));
        row("buffer NaN", withItem(Settings::RECV_BUFFER, number("NaN")));
        row("buffer INF", withItem(Settings::RECV_BUFFER, number("INF")));
        row("buffer -1", withItem(Settings::RECV_BUFFER, number("-1")));
        row("buffer 100", withItem(Settings::RECV_BUFFER, number("100")));
        // The range is checked before rounding: 254.9 would round to 255, the smallest size
        // accepted.
        row("buffer 254.9", withItem(Settings::RECV_BUFFER, number("254.9")));
        row("buffer 70000", withItem(Settings::RECV_BUFFER, number("70000")));
        row("buffer with group separator", withItem(Settings::RECV_BUFFER, number("32,768")));
        // Larger than a double can hold, so the conversion itself has to be checked for failure.
        row("buffer overflowing", withItem(Settings::RECV_BUFFER, number("1e400")));
        row("pane length negative", withItem(Settings::PANE_LENGTH, number("-1")));
        row("threshold huge", withItem(Settings::DUAL_THRESHOLD, number("1e6")));
        row("empty number", withItem(Settings::PANE_LENGTH, number("")));
        row("nil item", withItem(Settings::RECV_BUFFER, QStringLiteral("<anyType i:nil=\"true\"/>")));
        row("item without type", withItem(0, QStringLiteral("<anyType>180</anyType>")));
        row("undeclared type prefix", withItem(0, QStringLiteral("<anyType i:type=\"zz:double\">180</anyType>")));
        row("unknown attribute", withItem(0, number("180").replace("<anyType", "<anyType extra=\"1\"")));
        row("nested element", withItem(0, number("<b>180</b>")));
        row("unknown element", QString(good).replace(ROOT_CLOSE, "<string>x</string>" + ROOT_CLOSE));
        row("text in the root", QString(good).replace(ROOT_CLOSE, "junk" + ROOT_CLOSE));
        // XML 1.0 does not allow this control character, not even as a character reference.
        row("invalid character", withItem(0, number("18&#1;0")));
        row("trailing junk", good + "junk");
        row("second root", good + good);
        row("six values", document(defaultItems().mid(0, 6)));
        row("eight values", document(defaultItems() << number("1")));
        // Expanded, the entity would give the plain 180 of the default file, so what is refused
        // here is the document type and not the value.
        row("entity from a DTD", "<!DOCTYPE ArrayOfanyType [<!ENTITY e \"180\">]>" + withItem(0, number("&e;")));
        // The padding sits in a comment and the seven values are untouched, so only the size can
        // be the reason.
        row("too large", QString(good).replace(ROOT_CLOSE, "<!--" + QString(70000, 'x') + "-->" + ROOT_CLOSE));
        // The byte 0xFF never occurs in UTF-8, so it is put in after encoding. The literal is
        // split because "\xff0" would be read as one longer hexadecimal escape.
        QTest::newRow("not UTF-8") << withItem(0, number("180")).toUtf8().replace("180", "1\xff" "0");
    }
    void damagedFilesLoadNothing() {
        QFETCH(QByteArray, file);
        if (!file.isNull())
            QVERIFY(writeFile(settingsPath(), file));
        // Keeps the boxes themselves, so the later comparison would notice even a replacement by
        // equal values.
        const std::vector<Item> before = Settings::Current().Items();
        QSignalSpy changes(&Settings::Current(), &Settings::CollectionChanged);

        QVERIFY(!Settings::Current().loadXML(Settings::FILENAME));
        // Nothing may be applied before the whole document is accepted: with a bad buffer size in
        // the last item, the six good items before it must not arrive either.
        QCOMPARE(changes.count(), 0);
        QVERIFY(Settings::Current().Items() == before);
        QCOMPARE(BTSettings::max_receive_buffer_size.load(), uint16_t(1234));
        QCOMPARE(BTSettings::pbap_vcard_version.load(), EVCard::VCARD21);
        const QStringList files = localFiles();
        if (file.isNull()) {
            QVERIFY(files.isEmpty());
        } else {
            QCOMPARE(files.size(), 1);
            // Exactly one file under the new name means that the damaged one was renamed and not
            // copied.
            QVERIFY2(files[0].startsWith(Settings::FILENAME + ".corrupt-"), qPrintable(files[0]));
            QCOMPARE(readFile(Platform::Storage::ApplicationData::LocalFolderPath() + "/" + files[0]), file);
        }
    }

    void failedSaveKeepsTheOldFile_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("read-only folder") << "read-only folder";
        QTest::newRow("write cut short") << "file size limit";
    }
    void failedSaveKeepsTheOldFile() {
        QFETCH(QString, failure);
        // Permissions do not stop root, so the save would succeed and the row would fail without a
        // fault in the code.
        if (failure == "read-only folder" && ::geteuid() == 0)
            QSKIP("root may write into a read-only folder");
        // Writes the defaults first, so there is an old file that the failing save could damage.
        QVERIFY(Settings::Current().saveXML(Settings::FILENAME));
        const QByteArray old = readFile(settingsPath());
        const QString folder = Platform::Storage::ApplicationData::LocalFolderPath();
        // Declared outside the block so that the result is checked only after the limits are
        // lifted again.
        bool written = true;
        {
            const QFile::Permissions permissions = QFile::permissions(folder);
            struct rlimit limit {};
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
            const struct rlimit before = limit;
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
            // Runs on every way out of the block, also when a QVERIFY returns early; later tests
            // would otherwise inherit the tiny file limit or the locked folder. What it captures
            // is declared before it and so is still alive then.
            const auto restore = qScopeGuard([&] {
                ::setrlimit(RLIMIT_FSIZE, &before);
                std::signal(SIGXFSZ, oldHandler);
                QFile::setPermissions(folder, permissions);
            });
            if (failure == "read-only folder") {
                // Files in the folder can still be listed and read, but none can be created or
                // renamed there.
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            } else {
                // Only the soft limit is lowered, so the guard can raise it again without special
                // rights.
                limit.rlim_cur = 100; // less than the document
                QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
            }
            written = changed()->saveXML(Settings::FILENAME);
        }
        QVERIFY(!written);
        // Together with the next line this shows that a failed save neither touches the old file
        // nor leaves a partly written one beside it.
        QCOMPARE(readFile(settingsPath()), old);
        QCOMPARE(localFiles(), QStringList{Settings::FILENAME});
    }

    void invalidListsAreNotSaved_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index"); // replaced by an item of the wrong kind; -1: none
        QTest::newRow("six values") << 6 << -1;
        QTest::newRow("wrong kind") << 7 << int(Settings::RECV_BUFFER);
        QTest::newRow("null item") << 7 << int(Settings::PANE_LENGTH);
    }
    void invalidListsAreNotSaved() {
        QFETCH(int, count);
        QFETCH(int, index);
        QVERIFY(Settings::Current().saveXML(Settings::FILENAME));
        const QByteArray old = readFile(settingsPath());
        // Copies the first count defaults, so count must not exceed seven.
        std::vector<Item> items(Settings::Default().begin(), Settings::Default().begin() + count);
        if (index == Settings::RECV_BUFFER)
            items[size_t(index)] = Settings::Box(true);
        else if (index >= 0)
            items[size_t(index)] = nullptr;
        // The list can be built with wrong contents; the check comes when it is saved, before the
        // file is touched.
        QVERIFY(!Settings(items).saveXML(Settings::FILENAME));
        QCOMPARE(readFile(settingsPath()), old);
    }

    // Replacements in the live set push the Bluetooth values; values that may not be kept push nothing.
    void pushIntoBTSettings_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<Item>("item");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("card");
        // The names for "nothing pushed" are the values init() has set: 1234 for the size and
        // VCARD21 for the card.
        const int none = 1234, v21 = int(EVCard::VCARD21), v30 = int(EVCard::VCARD30);
        // Halves go to the even neighbour: 4096.5 gives 4096 and 4097.5 gives 4098. Rounding
        // halves up would turn the first into 4097.
        QTest::newRow("4096.5 to even") << int(Settings::RECV_BUFFER) << Settings::Box(4096.5) << 4096 << v21;
        QTest::newRow("4097.5 to even") << int(Settings::RECV_BUFFER) << Settings::Box(4097.5) << 4098 << v21;
        QTest::newRow("4096.6 nearest") << int(Settings::RECV_BUFFER) << Settings::Box(4096.6) << 4097 << v21;
        QTest::newRow("smallest") << int(Settings::RECV_BUFFER) << Settings::Box(255.0) << 255 << v21;
        QTest::newRow("largest") << int(Settings::RECV_BUFFER) << Settings::Box(65535.0) << 65535 << v21;
        QTest::newRow("too small") << int(Settings::RECV_BUFFER) << Settings::Box(100.0) << none << v21;
        // Half above the largest size. Rounded it would be 65536, which no longer fits 16 bits and
        // would wrap to 0.
        QTest::newRow("too large") << int(Settings::RECV_BUFFER) << Settings::Box(65535.5) << none << v21;
        QTest::newRow("NaN") << int(Settings::RECV_BUFFER) << Settings::Box(std::nan("")) << none << v21;
        // SetItem() takes a null item without complaint; there is just no value to push.
        QTest::newRow("null") << int(Settings::RECV_BUFFER) << Item() << none << v21;
        QTest::newRow("wrong kind") << int(Settings::RECV_BUFFER) << Settings::Box(true) << none << v21;
        QTest::newRow("vCard 3.0") << int(Settings::VCARD_VERSION) << Settings::Box(EVCard::VCARD30) << none << v30;
        QTest::newRow("vCard wrong kind") << int(Settings::VCARD_VERSION) << Settings::Box(TriState::DISABLED) << none
                                          << v21;
        // Only two of the indices have a counterpart in BTSettings; replacing any other item
        // leaves both values alone.
        QTest::newRow("other index") << int(Settings::PANE_LENGTH) << Settings::Box(300.0) << none << v21;
    }
    void pushIntoBTSettings() {
        QFETCH(int, index);
        QFETCH(Item, item);
        QFETCH(int, size);
        QFETCH(int, card);
        // The push belongs to the live set: applyReplacesByIdentity shows that the same call on a
        // copy leaves BTSettings alone.
        Settings::Current().SetItem(index, item);
        QCOMPARE(int(BTSettings::max_receive_buffer_size.load()), size);
        QCOMPARE(int(BTSettings::pbap_vcard_version.load()), card);
    }

    void applyReplacesByIdentity() {
        Settings &current = Settings::Current();
        QSignalSpy changes(&current, &Settings::CollectionChanged);

        // A copy shares the boxes; replacing one of its items touches neither the live set nor BTSettings.
        const auto copy = current.clone();
        QVERIFY(copy->Items() == current.Items());
        copy->SetItem(Settings::BTN_MULTISELECT, Settings::Box(false));
        copy->SetItem(Settings::RECV_BUFFER, Settings::Box(512.0));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(BTSettings::max_receive_buffer_size.load(), uint16_t(1234));
        // Puts the original box back, so the copy differs from the live set in the multi-select
        // item alone.
        copy->SetItem(Settings::RECV_BUFFER, current.at(Settings::RECV_BUFFER));

        current.apply(copy.get());
        // Items whose box is the same are passed over, so there is one change and the buffer size
        // is not pushed again.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes[0][0].toInt(), int(Settings::BTN_MULTISELECT));
        QCOMPARE(changes[0][1].value<Item>(), copy->at(Settings::BTN_MULTISELECT));
        QCOMPARE(BTSettings::max_receive_buffer_size.load(), uint16_t(1234));

        // Equal values in other boxes still replace: every index, in order, and both pushes.
        changes.clear();
        // Set to something other than the default so that the push of VCARD21 can be seen.
        BTSettings::pbap_vcard_version = EVCard::VCARD30;
        // The document holds the default values, but reading it makes new boxes. The temporary
        // list lives until the call has returned, so the bare pointer stays valid for it.
        current.apply(Settings::fromXML(document(defaultItems())).get());
        QCOMPARE(changes.count(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(changes[i][0].toInt(), i);
        QCOMPARE(BTSettings::max_receive_buffer_size.load(), uint16_t(32768));
        QCOMPARE(BTSettings::pbap_vcard_version.load(), EVCard::VCARD21);

        // Nothing for null, empty or another count.
        changes.clear();
        current.apply(nullptr);
        current.apply(std::vector<Item>{});
        // One item short: a list of another length is ignored as a whole and not applied as far as
        // it goes.
        current.apply(std::vector<Item>(current.Items().begin(), current.Items().end() - 1));
        QCOMPARE(changes.count(), 0);
        // A null source gives a null pointer, not an empty list.
        QCOMPARE(Settings::clone(nullptr), std::shared_ptr<Settings>());
    }

    void dualManagersNeedThreeStates() {
        Settings settings(changed()->Items());
        // SetItem() accepts a number at a three-state index, so the wrong kind is noticed only
        // when the property is read.
        settings.SetItem(Settings::DUAL_LANDSCAPE, Settings::Box(1.0));
        QCOMPARE(settings.DualManagerPortrait(), TriState::ENABLED);
        QVERIFY_THROWS_EXCEPTION(Platform::InvalidOperationException, settings.DualManagerLandscape());
        // A list built without items has nothing at that index, which is reported by a different
        // exception than an item of the wrong kind.
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeException, Settings().DualManagerPortrait());
    }

    void cleanupTestCase() { home.reset(); }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "Settings_test.moc"
