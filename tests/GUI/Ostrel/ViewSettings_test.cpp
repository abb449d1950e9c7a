/*
 * Exercises the view settings of a folder against the local settings store, from the defaults
 * through loading and the setters to applying them. Values are stored as composites in a container
 * named by the root Guid, under either the folder's key or the shared key "(base)". An instance
 * reads the folder's own entry first and falls back to the base; its setters change only that
 * instance until applyViewSettings writes the store and raises an event that other live instances
 * follow. Most cases use a newly created root Guid, so entries of different cases do not meet;
 * storedFormat uses fixed ones and removes its keys first.
 */
#include <QtTest>

#include "GUI/Ostrel/Sorting.h"
#include "GUI/Ostrel/ViewSettings.h"
#include "Platform/LocalSettings.h"
#include "support/TempHome.h"

#include <memory>
#include <optional>

using Corvane::GUI::Ostrel::Sorting;
using Corvane::GUI::Ostrel::ViewSettings;
using Platform::CompositeValue;
using Platform::LocalSettings;
using Platform::SettingValue;
using VSEventType = ViewSettings::VSEventType;

// QTest columns and QFETCH carry their values in the meta-type system, so both the composite and
// its optional have to be declared before the data functions use them.
Q_DECLARE_METATYPE(Platform::CompositeValue)
Q_DECLARE_METATYPE(std::optional<Platform::CompositeValue>)

namespace Platform {
// Failure messages show the fields.
char *toString(const CompositeValue &c) {
    // QTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
    // of CompositeValue.
    QStringList fields;
    for (const QString &key : c.keys()) {
        // A field that is not a quint32 is taken to be a bool, and value() throws for anything
        // else. The defaults print as "ViewMode=0u" and "MixMode=false", so a wrong kind shows up
        // in the message as well as a wrong value.
        if (const std::optional<quint32> u = c.uint32Field(key))
            fields.append(QStringLiteral("%1=%2u").arg(key).arg(*u));
        else
            fields.append(QStringLiteral("%1=%2").arg(key, c.boolField(key).value() ? "true" : "false"));
    }
    // QTest releases the returned text with delete[], so it must be a copy made by qstrdup and not
    // a pointer into the temporary byte array.
    return qstrdup(fields.join(QStringLiteral(", ")).toUtf8().constData());
}
} // namespace Platform

namespace {
const QString F = QStringLiteral("/a/");
const QString G = QStringLiteral("/b/");
// The key of the entry shared by all folders of a root that have none of their own.
const QString BASE = QStringLiteral("(base)");
const QString LOCAL_CONTAINER = QStringLiteral("00000000-0000-0000-0000-000000000000");

// The argument order is view mode, sort mode, descending, mixed. The kinds matter as much as the
// values: two quint32 and two bool fields, since a field of another kind is not accepted on
// loading.
CompositeValue composite(quint32 vm, quint32 sm, bool dm, bool mm) {
    CompositeValue c;
    c.insert(QStringLiteral("ViewMode"), vm);
    c.insert(QStringLiteral("SortMode"), sm);
    c.insert(QStringLiteral("DescMode"), dm);
    c.insert(QStringLiteral("MixMode"), mm);
    return c;
}
// What an instance shows when nothing usable is stored: view mode 0, sort mode 1, ascending, not
// mixed.
const CompositeValue DEFAULTS = composite(0, 1, false, false);

// Packs the four live values so that one comparison covers them. IsCurrentFolder is not among them
// and has to be checked separately.
CompositeValue valuesOf(const ViewSettings &vs) {
    return composite(vs.ViewMode(), vs.SortMode(), vs.DescMode(), vs.MixMode());
}

// Sets the values a user picked in the panel, through the setters.
void show(ViewSettings &vs, const CompositeValue &values) {
    // The composite must hold all four fields with the right kinds, because value() throws on a
    // missing one. Nothing reaches the store or other instances until applyViewSettings is called.
    vs.setViewMode(values.uint32Field(QStringLiteral("ViewMode")).value());
    vs.setSortMode(values.uint32Field(QStringLiteral("SortMode")).value());
    vs.setDescMode(values.boolField(QStringLiteral("DescMode")).value());
    vs.setMixMode(values.boolField(QStringLiteral("MixMode")).value());
}

// The name has no braces, matching the container the settings object uses. Repeated calls for one
// root reach the same entries, so a test can store through one handle and read through another.
LocalSettings containerOf(const QUuid &root) {
    return LocalSettings::root().CreateContainer(root.toString(QUuid::WithoutBraces));
}

// What a table row stores under a key before the test, if anything. (A plain optional of a settings
// value cannot be a column: the meta-type system would look for an order of composites.)
struct Entry {
    std::optional<SettingValue> value;
};
const Entry NONE;
// Takes any setting value and not just composites, so that rows can also store a string or a
// number where a composite belongs.
Entry entry(const SettingValue &value) {
    return Entry{value};
}

// An empty entry leaves the key alone and does not remove it, so the result depends on the
// container being new.
void put(const LocalSettings &container, const QString &key, const Entry &stored) {
    if (stored.value)
        container.insert(key, *stored.value);
}

// The property names raised since the spy was made.
QStringList raised(const QSignalSpy &spy) {
    // Order and repeats are kept, so comparing the list checks both how often each name was raised
    // and in what sequence.
    QStringList names;
    for (const QList<QVariant> &arguments : spy)
        names.append(arguments.at(0).toString());
    return names;
}

// The change event as one subscriber sees it.
class EventLog {
public:
    EventLog()
        : token(ViewSettings::addEventHandler([this](VSEventType vset, const QString &root, const QString &path) {
              // An event of type 0 for folder "/a/" is logged as "0 /a/", which lets the rows
              // state type and key in one string.
              events.append(QStringLiteral("%1 %2").arg(int(vset)).arg(path));
              roots.append(root);
          })) {}
    // The handler holds a pointer to this log, so it must be removed before the log goes away or a
    // later event would write into a destroyed object.
    ~EventLog() { ViewSettings::removeEventHandler(token); }

    // "<event type> <folder key>", and the container name of each.
    QStringList events;
    QStringList roots;
    // Declared last so that both lists are already constructed when its initialiser registers the
    // handler that appends to them.
    const ViewSettings::EventToken token;
};
} // namespace

// Has to stand at global scope, because it specialises a Qt template, and after Entry is complete.
Q_DECLARE_METATYPE(Entry)

class ViewSettingsTest : public QObject {
    Q_OBJECT

    // The local settings file lives in this home.
    Testing::TempHome m_home;

private Q_SLOTS:
    void aNewRootShowsTheDefaults() {
        // A new Guid names a container that no other case has written to, so the values can only
        // be the built-in defaults.
        const QUuid root = QUuid::createUuid();
        const ViewSettings vs(root, F);
        QCOMPARE(valuesOf(vs), DEFAULTS);
        QVERIFY(!vs.IsCurrentFolder());
        QCOMPARE(vs.Sorter(), Sorting::GetSorter(1, false, false));
        // Nothing is written before the user applies.
        QVERIFY(!containerOf(root).ContainsKey(F));
        // Constructing an instance only reads: neither the folder's entry nor the base may appear
        // as a side effect.
        QVERIFY(!containerOf(root).ContainsKey(BASE));
    }

    void setterNotifications_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        // The property names expected in the order they are raised. An empty list means that the
        // setter ignored the value, either because it is unchanged or because it is out of range.
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("view mode") << QByteArray("ViewMode") << QVariant(1u) << QStringList{"ViewMode"};
        QTest::newRow("view mode unchanged") << QByteArray("ViewMode") << QVariant(0u) << QStringList{};
        // View modes are 0 and 1, so 2 is the first value to be refused.
        QTest::newRow("view mode out of range") << QByteArray("ViewMode") << QVariant(2u) << QStringList{};
        // The sorter is derived from sort mode, descending and mixed, so a change to any of these
        // also raises "Sorter". The view mode and the per-folder flag do not affect it.
        QTest::newRow("sort mode") << QByteArray("SortMode") << QVariant(3u) << QStringList{"SortMode", "Sorter"};
        QTest::newRow("unsorted") << QByteArray("SortMode") << QVariant(0u) << QStringList{"SortMode", "Sorter"};
        QTest::newRow("sort mode unchanged") << QByteArray("SortMode") << QVariant(1u) << QStringList{};
        // Sort mode 3 is accepted above, so 4 is the first value past the range.
        QTest::newRow("sort mode out of range") << QByteArray("SortMode") << QVariant(4u) << QStringList{};
        QTest::newRow("descending") << QByteArray("DescMode") << QVariant(true) << QStringList{"DescMode", "Sorter"};
        QTest::newRow("descending unchanged") << QByteArray("DescMode") << QVariant(false) << QStringList{};
        QTest::newRow("mixed") << QByteArray("MixMode") << QVariant(true) << QStringList{"MixMode", "Sorter"};
        QTest::newRow("per folder") << QByteArray("IsCurrentFolder") << QVariant(true)
                                    << QStringList{"IsCurrentFolder"};
    }
    // Through the meta-object, as QML sets them; each raised name also emits that property's NOTIFY signal.
    void setterNotifications() {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QStringList, expected);

        ViewSettings vs(QUuid::createUuid(), F);
        const QMetaObject *meta = vs.metaObject();
        QSignalSpy changes(&vs, &ViewSettings::PropertyChanged);
        // Held through shared pointers because a QSignalSpy cannot be copied, which QList requires
        // of its elements.
        QList<std::shared_ptr<QSignalSpy>> notifies;
        for (const QString &name : expected) {
            // The signal is looked up by property name, so a property without a NOTIFY signal
            // fails here. In the "sort mode" row this makes two spies, one for SortMode and one
            // for Sorter, both before the value is set.
            const QMetaProperty p = meta->property(meta->indexOfProperty(name.toLatin1().constData()));
            QVERIFY2(p.hasNotifySignal(), qPrintable(name));
            notifies.append(std::make_shared<QSignalSpy>(&vs, p.notifySignal()));
        }
        // Remembered so that rows with a refused or unchanged value can check that the property
        // still has its old value.
        const QVariant before = vs.property(property.constData());

        // The call succeeds even for values out of range: it only reports that the property was
        // written, while the setter decides whether to take the value.
        QVERIFY(vs.setProperty(property.constData(), value));
        QCOMPARE(raised(changes), expected);
        for (const std::shared_ptr<QSignalSpy> &notify : notifies)
            QCOMPARE(notify->count(), 1);
        QCOMPARE(vs.property(property.constData()), expected.isEmpty() ? before : value);
        // Holds for refused values too: the sorter must always match the three values it is
        // derived from.
        QCOMPARE(vs.Sorter(), Sorting::GetSorter(vs.SortMode(), vs.DescMode(), vs.MixMode()));
    }

    void loadsFromTheStore_data() {
        QTest::addColumn<Entry>("own");
        QTest::addColumn<Entry>("base");
        QTest::addColumn<CompositeValue>("values");
        QTest::addColumn<bool>("isCurrentFolder");

        const CompositeValue own = composite(1, 3, false, true);
        const CompositeValue base = composite(1, 2, true, true);
        QTest::newRow("base only") << NONE << entry(base) << base << false;
        QTest::newRow("own entry over base") << entry(own) << entry(base)
                                             << own << true;
        QTest::newRow("own entry, no base") << entry(own) << NONE << own << true;
        // An own entry that is not a composite counts as no entry: the base applies and the folder
        // is not reported as having settings of its own.
        QTest::newRow("own entry not a composite")
            << entry(QStringLiteral("junk")) << entry(base) << base << false;
        QTest::newRow("base not a composite") << NONE << entry(qint32(5)) << DEFAULTS << false;
        // Out of range modes are skipped one at a time. View mode 2 and sort mode 4 leave the
        // defaults 0 and 1, while the descending flag after them is still taken.
        QTest::newRow("out of range modes ignored")
            << NONE << entry(composite(2, 4, true, false)) << composite(0, 1, true, false)
            << false;
        // Fields are applied in the order view, sort, descending, mixed, and the first one of the
        // wrong kind stops the rest. View mode 1 is taken, sort mode stays at 1, and the two
        // stored true flags are never reached.
        CompositeValue wrongKind = composite(1, 2, true, true);
        wrongKind.insert(QStringLiteral("SortMode"), true);
        QTest::newRow("wrong kind ends the application")
            << NONE << entry(wrongKind) << composite(1, 1, false, false) << false;
        // A missing field stops the application in the same way. View mode 1 and sort mode 2 are
        // already in place, but the mixed flag is not applied although it is present and true.
        CompositeValue missing = composite(1, 2, true, true);
        missing.remove(QStringLiteral("DescMode"));
        QTest::newRow("missing entry ends the application")
            << NONE << entry(missing) << composite(1, 2, false, false) << false;
        QTest::newRow("empty composite") << NONE << entry(CompositeValue()) << DEFAULTS << false;
    }
    void loadsFromTheStore() {
        QFETCH(Entry, own);
        QFETCH(Entry, base);
        QFETCH(CompositeValue, values);
        QFETCH(bool, isCurrentFolder);

        const QUuid root = QUuid::createUuid();
        // Both entries must be stored before the instance is created, because the constructor is
        // what reads them.
        put(containerOf(root), F, own);
        put(containerOf(root), BASE, base);
        const ViewSettings vs(root, F);
        QCOMPARE(valuesOf(vs), values);
        QCOMPARE(vs.IsCurrentFolder(), isCurrentFolder);
    }

    // A and B show folder F of one root, C another folder of that root, D folder F of another root.
    // A's panel is closed with the values shown and the per-folder toggle.
    void applyReachesThePanesConcerned_data() {
        QTest::addColumn<Entry>("own");
        QTest::addColumn<Entry>("base");
        QTest::addColumn<CompositeValue>("shown");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("raisedA");
        QTest::addColumn<QStringList>("raisedB");
        QTest::addColumn<QStringList>("raisedC");
        QTest::addColumn<CompositeValue>("valuesB");
        QTest::addColumn<bool>("isCurrentFolderB");
        QTest::addColumn<std::optional<CompositeValue>>("storedOwn");
        QTest::addColumn<std::optional<CompositeValue>>("storedBase");

        const std::optional<CompositeValue> absent;
        const CompositeValue shown = composite(1, 2, false, false);
        const QStringList nothing;

        // Without an own entry and with the toggle off, the base is written. A raises nothing
        // because it already shows the values. B and C go from the defaults to view mode 1 and
        // sort mode 2, raising only what changed.
        QTest::newRow("kept scope: base written, every pane on base follows")
            << NONE << NONE << shown << false << QStringLiteral("2 (base)") << nothing
            << QStringList{"ViewMode", "SortMode", "Sorter"} << QStringList{"ViewMode", "SortMode", "Sorter"} << shown
            << false << absent << std::optional<CompositeValue>(shown);
        QTest::newRow("kept scope: base not a composite is replaced")
            << NONE << entry(QStringLiteral("junk")) << shown << false
            << QStringLiteral("2 (base)") << nothing << QStringList{"ViewMode", "SortMode", "Sorter"}
            << QStringList{"ViewMode", "SortMode", "Sorter"} << shown << false << absent
            << std::optional<CompositeValue>(shown);
        // The folder already has its own entry, so leaving the toggle on rewrites that entry
        // alone. Only the mixed flag differs from the defaults, so B raises two names, and C,
        // which follows the base, raises none.
        QTest::newRow("kept scope on an own entry: only that folder follows")
            << entry(DEFAULTS) << NONE << composite(0, 1, false, true) << true
            << QStringLiteral("2 /a/") << nothing << QStringList{"MixMode", "Sorter"} << nothing
            << composite(0, 1, false, true) << true << std::optional<CompositeValue>(composite(0, 1, false, true))
            << absent;
        // The values move from the base to an entry of the folder. For A only the flag changes, B
        // takes over flag and values, and the base is not created.
        QTest::newRow("toggle on: the folder's entry is made")
            << NONE << NONE << shown << true << QStringLiteral("0 /a/") << QStringList{"IsCurrentFolder"}
            << QStringList{"IsCurrentFolder", "ViewMode", "SortMode", "Sorter"} << nothing << shown << true
            << std::optional<CompositeValue>(shown) << absent;
        // The stored number does not count as an own entry, so this is a switch to per-folder
        // settings, not an update of existing ones, and the number is replaced.
        QTest::newRow("toggle on over an own value that is not a composite")
            << entry(quint32(7)) << NONE << shown << true << QStringLiteral("0 /a/")
            << QStringList{"IsCurrentFolder"} << QStringList{"IsCurrentFolder", "ViewMode", "SortMode", "Sorter"}
            << nothing << shown << true << std::optional<CompositeValue>(shown) << absent;
        // The values shown are dropped: both panes fall back to "(base)".
        const QStringList allFourBack = {"IsCurrentFolder", "ViewMode", "SortMode", "Sorter",
                                         "DescMode",        "Sorter",   "MixMode",  "Sorter"};
        // B leaves (1, 3, true, true) and A leaves (1, 1, true, true), both for the base (0, 2,
        // false, false). All four values change for each, and "Sorter" follows each of the three
        // it depends on, hence three times.
        QTest::newRow("toggle off: the folder's entry goes, base comes back")
            << entry(composite(1, 3, true, true))
            << entry(composite(0, 2, false, false)) << composite(1, 1, true, true) << false
            << QStringLiteral("1 /a/")
            << allFourBack << allFourBack
            << nothing << composite(0, 2, false, false) << false << absent
            << std::optional<CompositeValue>(composite(0, 2, false, false));
        // With no base to return to, the panes go to the defaults. Descending and mixed are
        // already false and raise nothing, and no base entry is created on the way.
        QTest::newRow("toggle off without base: the defaults")
            << entry(composite(1, 3, false, false)) << NONE << composite(1, 3, false, false)
            << false << QStringLiteral("1 /a/") << QStringList{"IsCurrentFolder", "ViewMode", "SortMode", "Sorter"}
            << QStringList{"IsCurrentFolder", "ViewMode", "SortMode", "Sorter"} << nothing << DEFAULTS << false
            << absent << absent;
    }
    void applyReachesThePanesConcerned() {
        QFETCH(Entry, own);
        QFETCH(Entry, base);
        QFETCH(CompositeValue, shown);
        QFETCH(bool, toggle);
        QFETCH(QString, event);
        QFETCH(QStringList, raisedA);
        QFETCH(QStringList, raisedB);
        QFETCH(QStringList, raisedC);
        QFETCH(CompositeValue, valuesB);
        QFETCH(bool, isCurrentFolderB);
        QFETCH(std::optional<CompositeValue>, storedOwn);
        QFETCH(std::optional<CompositeValue>, storedBase);

        const QUuid root = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        const LocalSettings container = containerOf(root);
        put(container, F, own);
        put(container, BASE, base);
        // The other root gets a base of its own, so that the last check can show it was not
        // overwritten.
        put(containerOf(other), BASE, entry(DEFAULTS));
        ViewSettings a(root, F);
        ViewSettings b(root, F);
        ViewSettings c(root, G);
        ViewSettings d(other, F);
        // Taken before anything is applied, as the reference for rows in which C must not change.
        // D is expected never to change.
        const CompositeValue valuesC = valuesOf(c);
        const CompositeValue valuesD = valuesOf(d);
        // The values are set before the spies exist, so the signals of A's own setters are not
        // counted as effects of applying.
        show(a, shown);
        QSignalSpy spyA(&a, &ViewSettings::PropertyChanged);
        QSignalSpy spyB(&b, &ViewSettings::PropertyChanged);
        QSignalSpy spyC(&c, &ViewSettings::PropertyChanged);
        QSignalSpy spyD(&d, &ViewSettings::PropertyChanged);
        EventLog log;

        a.applyViewSettings(toggle);

        // Applying raises exactly one event, however many panes follow it.
        QCOMPARE(log.events, QStringList{event});
        QCOMPARE(log.roots, QStringList{root.toString(QUuid::WithoutBraces)});
        QCOMPARE(raised(spyA), raisedA);
        QCOMPARE(raised(spyB), raisedB);
        QCOMPARE(raised(spyC), raisedC);
        QCOMPARE(raised(spyD), QStringList());
        QCOMPARE(valuesOf(b), valuesB);
        QCOMPARE(valuesOf(a), valuesB);
        QCOMPARE(b.IsCurrentFolder(), isCurrentFolderB);
        QCOMPARE(a.IsCurrentFolder(), isCurrentFolderB);
        // When C raised anything it was following the base, so it must now show A's values;
        // otherwise it keeps those it had.
        QCOMPARE(valuesOf(c), raisedC.isEmpty() ? valuesC : shown);
        QCOMPARE(valuesOf(d), valuesD);
        QCOMPARE(container.valueAs<CompositeValue>(F), storedOwn);
        // Checked in addition to the value, so that an entry of some other kind left under the key
        // would not pass for an absent one.
        QCOMPARE(container.ContainsKey(F), storedOwn.has_value());
        QCOMPARE(container.valueAs<CompositeValue>(BASE), storedBase);
        QCOMPARE(containerOf(other).valueAs<CompositeValue>(BASE), std::optional<CompositeValue>(DEFAULTS));
    }

    // Local panes share the container of the nil Guid; a Bluetooth pane's Guid names its own, in
    // lower case. Stored composites hold exactly the four entries with their kinds.
    void storedFormat_data() {
        QTest::addColumn<QUuid>("root");
        QTest::addColumn<QString>("container");
        QTest::newRow("local") << QUuid() << LOCAL_CONTAINER;
        // The Guid is given in upper case with braces, while the expected container name is in
        // lower case without them.
        QTest::newRow("device service") << QUuid(QStringLiteral("{7DDA7113-001A-0000-0611-00000000ABCD}"))
                                        << QStringLiteral("7dda7113-001a-0000-0611-00000000abcd");
    }
    void storedFormat() {
        QFETCH(QUuid, root);
        QFETCH(QString, container);

        // Root item names are virtual strings, beginning with U+0000.
        const QString path = QStringLiteral("/") + QChar(0) + QStringLiteral("fsys_music/x/");
        // The U+0000 of the path is replaced by U+FFFF in the key, so "/" + U+0000 +
        // "fsys_music/x/" is stored under a key without a null character.
        const QString key = QStringLiteral("/") + QChar(0xFFFF) + QStringLiteral("fsys_music/x/");
        const LocalSettings stored = LocalSettings::root().CreateContainer(container);
        // These containers have fixed names, unlike the random ones elsewhere, so earlier entries
        // are removed to make the first apply write the base and not an existing own entry.
        stored.Remove(key);
        stored.Remove(BASE);

        ViewSettings vs(root, path);
        show(vs, composite(1, 3, true, false));
        vs.applyViewSettings(false);
        std::optional<CompositeValue> base = stored.valueAs<CompositeValue>(BASE);
        QVERIFY(base);
        // The keys come back in alphabetical order, not in the order in which they were inserted.
        QCOMPARE(base->keys(), (QStringList{"DescMode", "MixMode", "SortMode", "ViewMode"}));
        QCOMPARE(base->uint32Field(QStringLiteral("ViewMode")), std::optional<quint32>(1));
        QCOMPARE(base->uint32Field(QStringLiteral("SortMode")), std::optional<quint32>(3));
        QCOMPARE(base->boolField(QStringLiteral("DescMode")), std::optional<bool>(true));
        QCOMPARE(base->boolField(QStringLiteral("MixMode")), std::optional<bool>(false));

        // Makes the folder's entry differ from the base just written, so that the later instance
        // can only show a true mixed flag if it read the own entry.
        vs.setMixMode(true);
        vs.applyViewSettings(true);
        QCOMPARE(stored.valueAs<CompositeValue>(key), std::optional<CompositeValue>(composite(1, 3, true, true)));
        // The path with U+0000 must not appear as a key of its own beside the converted one.
        QVERIFY(!stored.ContainsKey(path));
        QVERIFY(vs.IsCurrentFolder());
        // Another pane on the same folder, later, finds the folder's own entry.
        const ViewSettings again(root, path);
        QVERIFY(again.IsCurrentFolder());
        QCOMPARE(valuesOf(again), composite(1, 3, true, true));
    }

    void equalityByRootAndFolder_data() {
        QTest::addColumn<QUuid>("root1");
        QTest::addColumn<QString>("path1");
        QTest::addColumn<QUuid>("root2");
        QTest::addColumn<QString>("path2");
        QTest::addColumn<bool>("equal");

        const QUuid r1 = QUuid::createUuid();
        const QUuid r2 = QUuid::createUuid();
        QTest::newRow("same root and folder") << r1 << F << r1 << F << true;
        QTest::newRow("other folder") << r1 << F << r1 << G << false;
        QTest::newRow("other root") << r1 << F << r2 << F << false;
        // Keys are compared case-sensitively, so "/a/" and "/A/" are different folders.
        QTest::newRow("folder case differs") << r1 << F << r1 << QStringLiteral("/A/") << false;
        // Equality works on the stored key and not on the raw path: both first characters end up
        // as U+FFFF.
        QTest::newRow("U+0000 and U+FFFF give one key") << r1 << QString(QChar(0)) + "r/" << r1
                                                        << QString(QChar(0xFFFF)) + "r/" << true;
    }
    void equalityByRootAndFolder() {
        QFETCH(QUuid, root1);
        QFETCH(QString, path1);
        QFETCH(QUuid, root2);
        QFETCH(QString, path2);
        QFETCH(bool, equal);

        ViewSettings a(root1, path1);
        const ViewSettings b(root2, path2);
        a.setViewMode(1); // values play no part
        QCOMPARE(a == b, equal);
        QCOMPARE(a != b, !equal);
        QCOMPARE(a.Equals(&b), equal);
        QCOMPARE(b.Equals(&a), equal);
        QVERIFY(a.Equals(&a));
        QVERIFY(!a.Equals(nullptr));
        // Equal instances must have equal hashes. Unequal ones may share a hash by chance, so
        // nothing is claimed about them.
        if (equal)
            QCOMPARE(a.GetHashCode(), b.GetHashCode());
    }

    // A pane drops the new instance when it equals its current one: once destroyed or disposed it is
    // no longer called, even when that happens while the event is being delivered.
    void releasedInstancesAreNotCalled() {
        const QUuid root = QUuid::createUuid();
        ViewSettings current(root, F);
        auto duplicate = std::make_unique<ViewSettings>(root, F);
        QVERIFY(current == *duplicate);
        // Destroyed before the event is raised, so delivering that event must not reach it.
        duplicate.reset();

        ViewSettings disposed(root, F);
        QSignalSpy spyDisposed(&disposed, &ViewSettings::PropertyChanged);
        disposed.Dispose();
        // Disposing a second time must do nothing.
        disposed.Dispose();

        // The first pane to follow destroys one subscribed after it.
        ViewSettings first(root, F);
        // Created after the instance above, so it is subscribed later and is still waiting for its
        // turn when the first one is called.
        auto later = std::make_unique<ViewSettings>(root, F);
        QSignalSpy spyLater(later.get(), &ViewSettings::PropertyChanged);
        // Runs while the event is being delivered. The first instance raises "SortMode" and then
        // "Sorter", so the lambda runs twice; resetting the empty pointer the second time has no
        // effect.
        connect(&first, &ViewSettings::PropertyChanged, this, [&later](const QString &) { later.reset(); });

        // The root has no own entry, so applying with the toggle off writes the base, which every
        // live pane on it follows. Sort mode 2 differs from the default 1, which guarantees that
        // the first instance raises a signal.
        current.setSortMode(2);
        current.applyViewSettings(false);
        // Shows that the destruction really happened during delivery; without it the case would
        // prove nothing.
        QVERIFY(!later);
        QCOMPARE(spyDisposed.count(), 0);
        QCOMPARE(first.SortMode(), 2u);
        // Still the default, because a disposed instance no longer follows the event.
        QCOMPARE(disposed.SortMode(), 1u);
    }
};

QTEST_GUILESS_MAIN(ViewSettingsTest)
#include "ViewSettings_test.moc"
