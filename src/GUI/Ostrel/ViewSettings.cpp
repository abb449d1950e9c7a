#include "GUI/Ostrel/ViewSettings.h"

#include "GUI/Ostrel/Sorting.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace Corvane::GUI::Ostrel {

namespace {
using Platform::CompositeValue;

const QString IS_CURRENT_FOLDER = QStringLiteral("IsCurrentFolder");

// The process-wide change event: an ordered list of subscribers. Raising works on a copy, so a
// subscriber may subscribe or unsubscribe anyone (itself included) while the event is delivered; one
// removed meanwhile is skipped, which keeps a destroyed instance from being called.
class ChangeEvent {
public:
    using Handler = std::shared_ptr<const ViewSettings::ViewSettingsDelegate>;
    struct Subscriber {
        ViewSettings::EventToken token;
        Handler handler;
    };

    ViewSettings::EventToken add(ViewSettings::ViewSettingsDelegate handler) {
        const std::lock_guard<std::mutex> guard(m_lock);
        const ViewSettings::EventToken token = m_next++;
        m_subscribers.push_back(
            {token, std::make_shared<const ViewSettings::ViewSettingsDelegate>(std::move(handler))});
        return token;
    }
    void remove(ViewSettings::EventToken token) {
        const std::lock_guard<std::mutex> guard(m_lock);
        std::erase_if(m_subscribers, [token](const Subscriber &s) { return s.token == token; });
    }
    std::vector<Subscriber> snapshot() {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_subscribers;
    }
    bool contains(ViewSettings::EventToken token) {
        const std::lock_guard<std::mutex> guard(m_lock);
        return std::any_of(m_subscribers.begin(), m_subscribers.end(),
                           [token](const Subscriber &s) { return s.token == token; });
    }

private:
    std::mutex m_lock;
    std::vector<Subscriber> m_subscribers;
    ViewSettings::EventToken m_next = 1;
};

ChangeEvent &_event() {
    static ChangeEvent event;
    return event;
}
} // namespace

ViewSettings::ViewSettings(const QUuid &root, const QString &path, QObject *parent)
    : AbsViewModel(parent), root_key(root.toString(QUuid::WithoutBraces)),
      // Root item names are virtual strings that begin with U+0000, which a key should not carry.
      path_key(QString(path).replace(QChar(u'\0'), VIRTUAL_REPLACE)),
      adc(Platform::LocalSettings::root().CreateContainer(root_key)) {
    setIsCurrentFolder(loadConfig());
    applyConfig(cur_cfg);
    subscription = addEventHandler(
        [this](VSEventType vset, const QString &root, const QString &path) { ViewSettingsEvent(vset, root, path); });
}

ViewSettings::~ViewSettings() {
    Dispose();
}

void ViewSettings::Dispose() {
    if (subscription == 0)
        return;
    removeEventHandler(subscription);
    subscription = 0;
}

void ViewSettings::setViewMode(quint32 value) {
    if (value > MAX_VIEWMODE)
        return;
    SetProperty(vm, value, VIEWMODE);
}

void ViewSettings::setSortMode(quint32 value) {
    if (value <= MAX_SORTMODE && SetProperty(sm, value, SORTMODE))
        RaisePropertyChanged(SORTER_PROPERTY);
}

void ViewSettings::setDescMode(bool value) {
    if (SetProperty(dm, value, DESCMODE))
        RaisePropertyChanged(SORTER_PROPERTY);
}

void ViewSettings::setMixMode(bool value) {
    if (SetProperty(mm, value, MIXMODE))
        RaisePropertyChanged(SORTER_PROPERTY);
}

void ViewSettings::setIsCurrentFolder(bool value) {
    SetProperty(cf, value, IS_CURRENT_FOLDER);
}

SorterPtr ViewSettings::Sorter() const {
    return Sorting::GetSorter(sm, dm, mm);
}

void ViewSettings::applyViewSettings(bool is_current_folder) {
    // The keys are copied: this instance reloads while the event is delivered.
    const QString root = root_key;
    if (is_current_folder == cf) {
        const QString key = cur_key;
        adc.insert(key, storeConfig(cur_cfg));
        raiseEvent(VSEventType::CHANGED, root, key);
    } else if (is_current_folder) {
        const QString key = path_key;
        adc.insert(key, storeConfig(CompositeValue()));
        raiseEvent(VSEventType::ADDED, root, key);
    } else {
        const QString key = path_key;
        adc.Remove(key);
        raiseEvent(VSEventType::REMOVED, root, key);
    }
}

bool ViewSettings::Equals(const ViewSettings *other) const {
    return EqualityTest(this, other);
}

int ViewSettings::GetHashCode() const {
    // Unsigned, so that the arithmetic wraps.
    quint32 hash = 17u * 23u + quint32(qHash(root_key));
    hash = hash * 23u + quint32(qHash(path_key));
    return int(hash);
}

bool ViewSettings::EqualityTest(const ViewSettings *vs1, const ViewSettings *vs2) {
    if (vs1 == vs2)
        return true;
    if (!vs1 || !vs2)
        return false;
    return vs1->root_key == vs2->root_key && vs1->path_key == vs2->path_key;
}

ViewSettings::EventToken ViewSettings::addEventHandler(ViewSettingsDelegate handler) {
    if (!handler)
        return 0;
    return _event().add(std::move(handler));
}

void ViewSettings::removeEventHandler(EventToken token) {
    _event().remove(token);
}

void ViewSettings::raiseEvent(VSEventType vset, const QString &root, const QString &path) {
    ChangeEvent &event = _event();
    for (const ChangeEvent::Subscriber &subscriber : event.snapshot()) {
        if (event.contains(subscriber.token))
            (*subscriber.handler)(vset, root, path);
    }
}

CompositeValue ViewSettings::newConfig() {
    CompositeValue config;
    config.insert(VIEWMODE, DEF_VIEWMODE);
    config.insert(SORTMODE, DEF_SORTMODE);
    config.insert(DESCMODE, DEF_DESCMODE);
    config.insert(MIXMODE, DEF_MIXMODE);
    return config;
}

// Only these view settings write into the container, so a value there that is not a composite is
// foreign: it counts as no entry, and stays until the user applies settings over it.
CompositeValue ViewSettings::getConfig(const QString &key) const {
    return adc.valueAs<CompositeValue>(key).value_or(newConfig());
}

CompositeValue ViewSettings::storeConfig(CompositeValue store) const {
    store.insert(VIEWMODE, vm);
    store.insert(SORTMODE, sm);
    store.insert(DESCMODE, dm);
    store.insert(MIXMODE, mm);
    return store;
}

// Entries are taken in order through the setters' rules; a missing entry or one of another kind ends
// the application there: what came before keeps its new value, what follows keeps its old one.
void ViewSettings::applyConfig(const CompositeValue &config) {
    const std::optional<quint32> view = config.uint32Field(VIEWMODE);
    if (!view)
        return;
    setViewMode(*view);
    const std::optional<quint32> sort = config.uint32Field(SORTMODE);
    if (!sort)
        return;
    setSortMode(*sort);
    const std::optional<bool> desc = config.boolField(DESCMODE);
    if (!desc)
        return;
    setDescMode(*desc);
    const std::optional<bool> mix = config.boolField(MIXMODE);
    if (!mix)
        return;
    setMixMode(*mix);
}

bool ViewSettings::loadConfig() {
    if (std::optional<CompositeValue> own = adc.valueAs<CompositeValue>(path_key)) {
        cur_cfg = std::move(*own);
        cur_key = path_key;
        return true;
    }
    cur_cfg = getConfig(BASE_KEY);
    cur_key = BASE_KEY;
    return false;
}

void ViewSettings::ViewSettingsEvent(VSEventType vset, const QString &root, const QString &path) {
    if (root != root_key)
        return;
    if (path != (vset == VSEventType::CHANGED ? cur_key : path_key))
        return;
    setIsCurrentFolder(loadConfig());
    // A copy: a notification raised on the way may lead to another reload.
    const CompositeValue config = cur_cfg;
    applyConfig(config);
}

} // namespace Corvane::GUI::Ostrel
