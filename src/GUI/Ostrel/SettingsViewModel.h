#pragma once

#include "GUI/Ostrel/Settings.h"

#include <QObject>

#include <memory>

namespace Corvane::GUI::Ostrel {

// The settings page's face of one settings list: the seven items as typed properties the controls bind
// to. Writing a property replaces that item of the list by a new box; a value of the wrong kind or out
// of its range is refused (the list keeps its item and the control snaps back), so nothing the page
// applies can break the live set. The two choices and the vCard version are the numbers of their
// enumerators, which are also their positions in the combo boxes. Every replacement of an item,
// whoever makes it, is announced by that property's change signal.
class SettingsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double PaneLength READ PaneLength WRITE setPaneLength NOTIFY paneLengthChanged)
    Q_PROPERTY(double DualThreshold READ DualThreshold WRITE setDualThreshold NOTIFY dualThresholdChanged)
    Q_PROPERTY(int DualPortrait READ DualPortrait WRITE setDualPortrait NOTIFY dualPortraitChanged)
    Q_PROPERTY(int DualLandscape READ DualLandscape WRITE setDualLandscape NOTIFY dualLandscapeChanged)
    Q_PROPERTY(bool MultiSelectButton READ MultiSelectButton WRITE setMultiSelectButton NOTIFY multiSelectButtonChanged)
    Q_PROPERTY(int VCardVersion READ VCardVersion WRITE setVCardVersion NOTIFY vCardVersionChanged)
    Q_PROPERTY(
        double ReceiveBufferSize READ ReceiveBufferSize WRITE setReceiveBufferSize NOTIFY receiveBufferSizeChanged)
    // The bounds the controls offer, those the list keeps.
    Q_PROPERTY(double MaxLength READ MaxLength CONSTANT)
    Q_PROPERTY(double MinReceiveBufferSize READ MinReceiveBufferSize CONSTANT)
    Q_PROPERTY(double MaxReceiveBufferSize READ MaxReceiveBufferSize CONSTANT)
public:
    // settings: a valid list (COUNT items); it is shared, not copied.
    explicit SettingsViewModel(std::shared_ptr<Settings> settings, QObject *parent = nullptr);

    Settings &Model() const { return *m_settings; }

    double PaneLength() const { return number(Settings::PANE_LENGTH); }
    void setPaneLength(double value) { put(Settings::PANE_LENGTH, value); }
    double DualThreshold() const { return number(Settings::DUAL_THRESHOLD); }
    void setDualThreshold(double value) { put(Settings::DUAL_THRESHOLD, value); }
    int DualPortrait() const { return choice(Settings::DUAL_PORTRAIT); }
    void setDualPortrait(int value) { putChoice(Settings::DUAL_PORTRAIT, value); }
    int DualLandscape() const { return choice(Settings::DUAL_LANDSCAPE); }
    void setDualLandscape(int value) { putChoice(Settings::DUAL_LANDSCAPE, value); }
    bool MultiSelectButton() const;
    void setMultiSelectButton(bool value) { put(Settings::BTN_MULTISELECT, value); }
    int VCardVersion() const { return choice(Settings::VCARD_VERSION); }
    void setVCardVersion(int value) { putChoice(Settings::VCARD_VERSION, value); }
    double ReceiveBufferSize() const { return number(Settings::RECV_BUFFER); }
    void setReceiveBufferSize(double value) { put(Settings::RECV_BUFFER, value); }

    static double MaxLength() { return Settings::MAX_LENGTH; }
    static double MinReceiveBufferSize() { return Settings::MIN_RECV_BUFFER; }
    static double MaxReceiveBufferSize() { return Settings::MAX_RECV_BUFFER; }

Q_SIGNALS:
    void paneLengthChanged();
    void dualThresholdChanged();
    void dualPortraitChanged();
    void dualLandscapeChanged();
    void multiSelectButtonChanged();
    void vCardVersionChanged();
    void receiveBufferSizeChanged();

private:
    double number(int index) const;
    int choice(int index) const;
    // Replaces item index by a box of value when that is a valid item there and differs from it.
    void put(int index, const Settings::Value &value);
    void putChoice(int index, int value);
    // Emits the change signal of item index.
    void itemReplaced(int index);

    std::shared_ptr<Settings> m_settings;
};

} // namespace Corvane::GUI::Ostrel
