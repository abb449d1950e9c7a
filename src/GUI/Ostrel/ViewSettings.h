#pragma once

#include "GUI/AbsViewModel.h"
#include "GUI/Ostrel/Sorter.h"
#include "Platform/CompositeValue.h"
#include "Platform/LocalSettings.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace Corvane::GUI::Ostrel {

// The view settings of one pane at one folder: view mode (0 list, 1 grid), sort mode (0 unsorted,
// 1 name, 2 size, 3 date), descending and mixed (folders not kept apart from files).
//
// They are remembered per pane root in the local settings: one container per root, named by the
// root's Guid text, holding one composite under the key of each folder that has settings of its own
// and one under "(base)" for every other folder of that root. Nothing is written until
// applyViewSettings; every live instance of the same root and folder then updates itself through one
// process-wide change event, the applying instance included.
//
// UI thread only (the event's subscription calls are safe from any thread). The local settings'
// IOException passes through the constructor and applyViewSettings. Do not delete an instance from
// inside one of its own notifications (use deleteLater): its notifications may still be under way.
class ViewSettings final : public AbsViewModel {
    Q_OBJECT
    Q_PROPERTY(quint32 ViewMode READ ViewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(quint32 SortMode READ SortMode WRITE setSortMode NOTIFY sortModeChanged)
    Q_PROPERTY(bool DescMode READ DescMode WRITE setDescMode NOTIFY descModeChanged)
    Q_PROPERTY(bool MixMode READ MixMode WRITE setMixMode NOTIFY mixModeChanged)
    Q_PROPERTY(bool IsCurrentFolder READ IsCurrentFolder WRITE setIsCurrentFolder NOTIFY isCurrentFolderChanged)
    Q_PROPERTY(Corvane::GUI::Ostrel::SorterPtr Sorter READ Sorter NOTIFY sorterChanged)

public:
    enum class VSEventType : qint32 { ADDED = 0, REMOVED = 1, CHANGED = 2 };
    Q_ENUM(VSEventType)

    // One subscriber of the change event: (what happened, container name, folder key or "(base)").
    using ViewSettingsDelegate = std::function<void(VSEventType vset, const QString &root, const QString &path)>;
    // Names one subscription; never 0.
    using EventToken = quint64;

    static constexpr QChar VIRTUAL_REPLACE = QChar(0xFFFF);
    static inline const QString SORTER_PROPERTY = QStringLiteral("Sorter");
    static inline const QString VIEWMODE = QStringLiteral("ViewMode");
    static inline const QString SORTMODE = QStringLiteral("SortMode");
    static inline const QString DESCMODE = QStringLiteral("DescMode");
    static inline const QString MIXMODE = QStringLiteral("MixMode");
    static inline const QString BASE_KEY = QStringLiteral("(base)");
    static constexpr quint32 MAX_VIEWMODE = 1;
    static constexpr quint32 MAX_SORTMODE = 3;
    static constexpr quint32 DEF_VIEWMODE = 0;
    static constexpr quint32 DEF_SORTMODE = 1;
    static constexpr bool DEF_DESCMODE = false;
    static constexpr bool DEF_MIXMODE = false;

    // root: the pane root's Guid (the nil Guid for every local pane); path: the pane's folder path text
    // ("-" when it has none). Opens the root's container, creating it empty when missing, and loads the
    // folder's own settings, else the root's "(base)" ones, else the defaults.
    ViewSettings(const QUuid &root, const QString &path, QObject *parent = nullptr);
    ~ViewSettings() override;

    // The setters ignore an equal value and a mode out of range; a change is raised under the
    // property's name, and a change of sort mode, descending or mixed is followed by "Sorter".
    quint32 ViewMode() const { return vm; }
    void setViewMode(quint32 value);
    quint32 SortMode() const { return sm; }
    void setSortMode(quint32 value);
    bool DescMode() const { return dm; }
    void setDescMode(bool value);
    bool MixMode() const { return mm; }
    void setMixMode(bool value);
    // Whether the folder has settings of its own (the state of the per-folder toggle).
    bool IsCurrentFolder() const { return cf; }
    void setIsCurrentFolder(bool value);
    // The shared comparer of the present values; absent when unsorted.
    SorterPtr Sorter() const;

    // Stores the values shown: in the entry they came from when is_current_folder equals
    // IsCurrentFolder; as the folder's own new entry when it turns true; when it turns false the
    // folder's entry is removed (the values shown are dropped: the folder falls back to "(base)").
    // Then every live instance concerned reloads, this one included.
    void applyViewSettings(bool is_current_folder);

    // Same root and same folder, whatever the values. Equals(nullptr) is false.
    bool Equals(const ViewSettings *other) const;
    int GetHashCode() const;
    friend bool operator==(const ViewSettings &a, const ViewSettings &b) { return EqualityTest(&a, &b); }
    friend bool operator!=(const ViewSettings &a, const ViewSettings &b) { return !EqualityTest(&a, &b); }

    // Leaves the change event; the destructor does it too. A second call does nothing.
    void Dispose();

    // The process-wide change event. Subscribers are called synchronously on the raising thread, in
    // subscription order; one removed meanwhile is not called.
    static EventToken addEventHandler(ViewSettingsDelegate handler);
    static void removeEventHandler(EventToken token);

Q_SIGNALS:
    void viewModeChanged();
    void sortModeChanged();
    void descModeChanged();
    void mixModeChanged();
    void isCurrentFolderChanged();
    void sorterChanged();

private:
    static bool EqualityTest(const ViewSettings *vs1, const ViewSettings *vs2);
    static void raiseEvent(VSEventType vset, const QString &root, const QString &path);

    static Platform::CompositeValue newConfig();
    Platform::CompositeValue getConfig(const QString &key) const;
    Platform::CompositeValue storeConfig(Platform::CompositeValue store) const;
    void applyConfig(const Platform::CompositeValue &config);
    bool loadConfig();
    void ViewSettingsEvent(VSEventType vset, const QString &root, const QString &path);

    const QString root_key;
    const QString path_key;
    const Platform::LocalSettings adc;
    Platform::CompositeValue cur_cfg;
    QString cur_key;
    quint32 vm = DEF_VIEWMODE;
    quint32 sm = DEF_SORTMODE;
    bool dm = DEF_DESCMODE;
    bool mm = DEF_MIXMODE;
    bool cf = false;
    EventToken subscription = 0;
};

} // namespace Corvane::GUI::Ostrel
