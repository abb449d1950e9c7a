#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <QObject>
#include <QString>

#include "LIB/Bluetooth/EVCard.h"

namespace Corvane::GUI::Ostrel {

// The application's seven user settings, a list of boxed values addressed by index. Current() is the
// live set the program reads; Default() the values it starts from; the settings page edits a clone
// and applies it. Items are shared, immutable boxes: apply() and the notifications go by identity of
// the box, not by equality of the value, so a clone shares its source's boxes until one is replaced.
//
// Every replacement of an item of Current() with a valid value pushes the two Bluetooth values into
// BTSettings, where the clients read them at their next connection or phone-book pull.
//
// The live set is kept in the file FILENAME of the application's local folder. Saving writes the
// whole document aside and renames it into place; loading validates the whole document first, so a
// damaged file changes nothing (it is set aside for the user). The file is tiny, so loading and
// saving run synchronously on the UI thread: a reload can never overtake a save. Used on the UI
// thread only.
class Settings : public QObject {
    Q_OBJECT
public:
    enum class TriState : int32_t {
        AUTO = 0,
        ENABLED = 1,
        DISABLED = 2,
    };
    Q_ENUM(TriState)

    using Value = std::variant<double, TriState, bool, LIB::Bluetooth::EVCard>;
    using Item = std::shared_ptr<const Value>;

    static constexpr int32_t PANE_LENGTH = 0;     // double
    static constexpr int32_t DUAL_THRESHOLD = 1;  // double
    static constexpr int32_t DUAL_PORTRAIT = 2;   // TriState
    static constexpr int32_t DUAL_LANDSCAPE = 3;  // TriState
    static constexpr int32_t BTN_MULTISELECT = 4; // bool
    static constexpr int32_t VCARD_VERSION = 5;   // EVCard
    static constexpr int32_t RECV_BUFFER = 6;     // double
    static constexpr int32_t COUNT = 7;

    // The ranges a value must lie in to be kept (the settings page bounds its controls by them).
    static constexpr double MAX_LENGTH = 10000.0;       // PANE_LENGTH, DUAL_THRESHOLD: 0..MAX_LENGTH
    static constexpr double MIN_RECV_BUFFER = 255.0;    // the smallest OBEX packet
    static constexpr double MAX_RECV_BUFFER = 65535.0;  // the width of the OBEX packet length

    static inline const QString FILENAME = QStringLiteral("ostrel_settings.xml");

    explicit Settings(QObject *parent = nullptr);
    // The items of source, the same boxes, in order.
    explicit Settings(std::vector<Item> source, QObject *parent = nullptr);

    // The live set; it lives until the process ends and only its items are ever replaced.
    static Settings &Current();
    // The seven defaults, built at first use of either from Sys::IsDesktop and BTSettings.
    static const std::vector<Item> &Default();

    static Item Box(Value value) { return std::make_shared<const Value>(value); }
    // Whether item is a value of the kind and range that index holds.
    static bool IsValidItem(int index, const Item &item);
    // COUNT items, each valid for its index: what may be saved, loaded and applied to the live set.
    bool IsValid() const;

    int Count() const { return int(m_items.size()); }
    const std::vector<Item> &Items() const { return m_items; }
    // Raises ArgumentOutOfRangeException outside 0..Count()-1.
    const Item &at(int index) const;
    // The value of item index when it is a T; absent for an empty box or a value of another kind.
    template <typename T>
    std::optional<T> valueAt(int index) const {
        const T *value = std::get_if<T>(at(index).get());
        return value ? std::optional<T>(*value) : std::nullopt;
    }
    // Puts item in place of item index and raises one CollectionChanged, even for the same box.
    void SetItem(int index, Item item);

    // A new list holding the same boxes, without the live set's push into BTSettings.
    std::shared_ptr<Settings> clone() const;
    static std::shared_ptr<Settings> clone(const Settings *settings);

    // Replaces every item that is not the very same box as the item at that index in settings, one
    // CollectionChanged per replaced index in order. Nothing for null, an empty list or another count.
    void apply(const std::vector<Item> &settings);
    void apply(const Settings *settings);

    // Items 2 and 3; raise InvalidOperationException when the item is not a TriState.
    TriState DualManagerPortrait() const;
    TriState DualManagerLandscape() const;

    // The document of a valid list in the file's form (UTF-16 here; the file holds it as UTF-8);
    // nothing for a list that is not valid.
    std::optional<QString> toXML() const;
    // The settings a document holds; null unless it is exactly that form with a valid list.
    static std::shared_ptr<Settings> fromXML(const QString &text);

    // The file name of the local folder read as settings; null when it is missing, unreadable or not
    // a valid settings document (such a file is set aside, so no later save overwrites it).
    static std::shared_ptr<Settings> loadFromXML(const QString &name);
    // Applies the settings of that file to this list; false, changing nothing, when there are none.
    bool loadXML(const QString &name);
    // Writes this list to the file name of the local folder in one atomic step; false, leaving the
    // file as it was, when the list is not valid or the write fails.
    bool saveXML(const QString &name) const;

Q_SIGNALS:
    // Every change of the list after construction is a replacement: item index is now newItem.
    void CollectionChanged(int index, const Corvane::GUI::Ostrel::Settings::Item &newItem);

private:
    class Live;

    static std::shared_ptr<Settings> getDefault();
    static TriState triStateAt(const Settings &settings, int index);
    // The live set's handler: pushes the Bluetooth values into BTSettings. Never throws.
    static void Current_CollectionChanged(int index, const Item &newItem) noexcept;

    std::vector<Item> m_items;
};

} // namespace Corvane::GUI::Ostrel

Q_DECLARE_METATYPE(Corvane::GUI::Ostrel::Settings::Item)
