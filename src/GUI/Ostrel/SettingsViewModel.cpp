/*
 * Adapts a shared settings list to typed properties. Reads unbox an item and fall back to 0, -1 or
 * false when it holds another kind. Writes box the value, and an accepted one comes back as the
 * list's CollectionChanged, which itemReplaced turns into the property's signal. Replacements made
 * directly on the list take that same path.
 */
#include "GUI/Ostrel/SettingsViewModel.h"

namespace Corvane::GUI::Ostrel {

using LIB::Bluetooth::EVCard;

SettingsViewModel::SettingsViewModel(std::shared_ptr<Settings> settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)) {
    // With this as context, the connection ends with the view model, even if the shared list lives
    // on.
    connect(m_settings.get(), &Settings::CollectionChanged, this,
            [this](int index, const Settings::Item &) { itemReplaced(index); });
}

double SettingsViewModel::number(int index) const {
    return m_settings->valueAt<double>(index).value_or(0.0);
}

int SettingsViewModel::choice(int index) const {
    if (const std::optional<Settings::TriState> tri = m_settings->valueAt<Settings::TriState>(index))
        return int(*tri);
    if (const std::optional<EVCard> card = m_settings->valueAt<EVCard>(index))
        return int(*card);
    return -1;
}

bool SettingsViewModel::MultiSelectButton() const {
    return m_settings->valueAt<bool>(Settings::BTN_MULTISELECT).value_or(false);
}

void SettingsViewModel::put(int index, const Settings::Value &value) {
    const Settings::Item box = Settings::Box(value);
    const Settings::Item &current = m_settings->at(index);
    // An equal value keeps its box: Settings::apply compares boxes by identity and would otherwise
    // replace and announce an unchanged item.
    if (current && *current == value)
        return;
    if (!Settings::IsValidItem(index, box)) {
        // The control showing the refused value reads the item again.
        itemReplaced(index);
        return;
    }
    m_settings->SetItem(index, box);
}

void SettingsViewModel::putChoice(int index, int value) {
    // The casts also take numbers without an enumerator; 3 as a TriState, for example, fails
    // IsValidItem in put and is refused.
    if (index == Settings::VCARD_VERSION)
        put(index, EVCard(value));
    else
        put(index, Settings::TriState(value));
}

void SettingsViewModel::itemReplaced(int index) {
    switch (index) {
    case Settings::PANE_LENGTH: Q_EMIT paneLengthChanged(); break;
    case Settings::DUAL_THRESHOLD: Q_EMIT dualThresholdChanged(); break;
    case Settings::DUAL_PORTRAIT: Q_EMIT dualPortraitChanged(); break;
    case Settings::DUAL_LANDSCAPE: Q_EMIT dualLandscapeChanged(); break;
    case Settings::BTN_MULTISELECT: Q_EMIT multiSelectButtonChanged(); break;
    case Settings::VCARD_VERSION: Q_EMIT vCardVersionChanged(); break;
    case Settings::RECV_BUFFER: Q_EMIT receiveBufferSizeChanged(); break;
    default: break;
    }
}

} // namespace Corvane::GUI::Ostrel
