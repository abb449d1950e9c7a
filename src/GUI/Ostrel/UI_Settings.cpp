/*
 * Lets the user edit a clone of the live settings and moves values between three sets: the
 * defaults, the live set and the clone. Default and reset overwrite the clone, while accept copies
 * the clone into the live set and then saves it. A single default link takes a narrower path:
 * SettingIndex turns the button's tag into an index, and just that value is replaced in the clone.
 */
#include "GUI/Ostrel/UI_Settings.h"

#include "GUI/Converters/EnumeratorToString.h"
#include "GUI/Ostrel/PageCommand.h"

#include <QStringList>

namespace Corvane::GUI::Ostrel {

using Converters::EnumeratorToString;
using LIB::Bluetooth::EVCard;
using Platform::Symbol;

UI_Settings::UI_Settings() {
    // What the markup binds exists before it is loaded.
    vmodel = Settings::Current().clone();
    view_model = new SettingsViewModel(vmodel, this);
    cmd_default = PageCommand::Create(this, QStringLiteral("Common_BtnDefault/Label"), Symbol::Repair,
                                      [this](const QVariant &p) { OnDefaultCommand(p); });
    cmd_reset = PageCommand::Create(this, QStringLiteral("Common_BtnReset/Label"), Symbol::Undo,
                                    [this](const QVariant &p) { OnResetCommand(p); });
    cmd_accept = PageCommand::Create(this, QStringLiteral("Common_BtnAccept/Label"), Symbol::Accept,
                                     [this](const QVariant &p) { OnAcceptCommand(p); });
    cmd_cancel = PageCommand::Create(this, QStringLiteral("Common_BtnCancel/Label"), Symbol::Cancel,
                                     [this](const QVariant &p) { OnCancelCommand(p); });
    InitializeComponent();

    // The choices in declaration order, so a choice's position is its enumerator's number.
    const QStringList cards{EnumeratorToString::toText(EVCard::VCARD21), EnumeratorToString::toText(EVCard::VCARD30)};
    const QStringList modes{EnumeratorToString::toText(Settings::TriState::AUTO),
                            EnumeratorToString::toText(Settings::TriState::ENABLED),
                            EnumeratorToString::toText(Settings::TriState::DISABLED)};
    // The boxes are filled after InitializeComponent, since FindName needs the loaded markup to
    // find them.
    setChoices(QStringLiteral("CmbVCardVersion"), cards);
    setChoices(QStringLiteral("CmbDualPort"), modes);
    setChoices(QStringLiteral("CmbDualLand"), modes);
}

void UI_Settings::setChoices(const QString &comboName, const QStringList &texts) {
    if (QObject *combo = FindName(comboName))
        combo->setProperty("model", texts);
}

int UI_Settings::SettingIndex(const QVariant &tag) {
    if (tag.typeId() != QMetaType::QString)
        return -1;
    const QString text = tag.toString();
    // Two characters at most keep the number below 100, so the sum cannot overflow. The text 12 is
    // read as 1 * 10 + 2 = 12 and then checked against COUNT; 06 is accepted as 6.
    if (text.isEmpty() || text.size() > 2)
        return -1;
    int index = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        index = index * 10 + (c.unicode() - u'0');
    }
    return index < Settings::COUNT ? index : -1;
}

void UI_Settings::DefaultButton_Click(QObject *sender) {
    if (!sender || !sender->inherits("QQuickAbstractButton"))
        return;
    const int index = SettingIndex(sender->property("tag"));
    // A refused tag has to leave here, because the cast to size_t below would turn -1 into a huge
    // index.
    if (index < 0)
        return;
    vmodel->SetItem(index, Settings::Default()[size_t(index)]);
}

void UI_Settings::OnDefaultCommand(const QVariant &) { vmodel->apply(Settings::Default()); }

void UI_Settings::OnResetCommand(const QVariant &) { vmodel->apply(&Settings::Current()); }

void UI_Settings::OnAcceptCommand(const QVariant &) {
    // The copy now holds what the live set holds, so writing it writes the live values; the file is
    // written in one step, so a failed write keeps the previous file.
    Settings::Current().apply(vmodel.get());
    goBack();
    // Still uses the member vmodel, so the page object must outlive the goBack call before it.
    vmodel->saveXML(Settings::FILENAME);
}

// Nothing needs undoing, as the edits went into the clone and not into the live set.
void UI_Settings::OnCancelCommand(const QVariant &) { goBack(); }

} // namespace Corvane::GUI::Ostrel
