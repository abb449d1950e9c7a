/*
 * Offers two kinds of ambient in a list and turns the chosen kind and the typed name into a new
 * entry of the workspace. Accept and Cancel only set the done flag and go back; the entry is made
 * in OnNavigatedFrom, while the page is being left and its controls can still be read. The kinds
 * list runs parallel to the combo box, so the selected index leads straight to the enumerator.
 */
#include "GUI/Ostrel/UI_NewAmbient.h"

#include "GUI/Converters/EnumeratorToString.h"
#include "GUI/Ostrel/PageCommand.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "Platform/Resources.h"

#include <QStringList>

namespace Corvane::GUI::Ostrel {

using Converters::EnumeratorToString;
using Platform::Symbol;

UI_NewAmbient::UI_NewAmbient() {
    // Both commands are created before InitializeComponent because their properties are CONSTANT:
    // a binding made by the markup is not told of a later value.
    cmd_accept = PageCommand::Create(this, QStringLiteral("Common_BtnAccept/Label"), Symbol::Accept,
                                     [this](const QVariant &p) { OnAcceptCommand(p); });
    cmd_cancel = PageCommand::Create(this, QStringLiteral("Common_BtnCancel/Label"), Symbol::Cancel,
                                     [this](const QVariant &p) { OnCancelCommand(p); });
    InitializeComponent();
    connect(this, &MarkupElement::Loaded, this, &UI_NewAmbient::Page_Loaded);
}

void UI_NewAmbient::Page_Loaded() {
    if (QObject *title = FindName(QStringLiteral("TxtTitle")))
        title->setProperty("text", Platform::Resources::getString(QStringLiteral("Main_BtnAmbientAdd/Text")));
    // The page is loaded again whenever it is uncovered: the list is made the first time only, so it
    // never holds a kind twice and keeps the user's choice.
    QObject *combo = FindName(QStringLiteral("CmbAmbientType"));
    if (!combo || !kinds.isEmpty())
        return;
    kinds = {E_Manager::fmLocal, E_Manager::fmBluetooth};
    QStringList texts;
    for (const E_Manager kind : kinds)
        texts << EnumeratorToString::toText(kind);
    combo->setProperty("model", texts);
    combo->setProperty("currentIndex", 0);
}

std::optional<E_Manager> UI_NewAmbient::SelectedKind() const {
    const QObject *combo = FindName(QStringLiteral("CmbAmbientType"));
    if (!combo)
        return std::nullopt;
    const int index = combo->property("currentIndex").toInt();
    // An index of -1, or one beyond kinds, yields no kind, and OnNavigatedFrom then adds nothing.
    if (index < 0 || index >= kinds.size())
        return std::nullopt;
    return kinds[index];
}

std::optional<QString> UI_NewAmbient::AmbientName(const QString &typed) {
    QString name;
    name.reserve(typed.size());
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        // A valid pair is kept whole, and the extra ++i steps over its second half. A surrogate
        // without its partner fails this test and is dropped below, as is a tab: one typed between
        // A and B leaves AB.
        if (c.isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate()) {
            name += c;
            name += typed[++i];
            continue;
        }
        if (c.isSurrogate() || c.category() == QChar::Other_Control || c == QChar(0xFFFE) || c == QChar(0xFFFF))
            continue;
        name += c;
    }
    // Blanks alone show as no name at all: such an ambient is as unnamed as one given nothing.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    return name;
}

void UI_NewAmbient::OnAcceptCommand(const QVariant &) {
    // Has to be set before goBack, since OnNavigatedFrom reads it.
    done = true;
    goBack();
}

void UI_NewAmbient::OnCancelCommand(const QVariant &) {
    done = false;
    goBack();
}

void UI_NewAmbient::OnNavigatedFrom(const NavigationEventArgs &e) {
    if (done && e.Mode == NavigationMode::Back) {
        // Without a selected kind there is nothing to add.
        if (const std::optional<E_Manager> kind = SelectedKind()) {
            // A missing box counts as an empty text, so the ambient is added without a name.
            const QObject *box = FindName(QStringLiteral("TxtAmbientName"));
            VM_Workspace::Instance()->AddAmbient(*kind,
                                                 AmbientName(box ? box->property("text").toString() : QString()));
        }
    }
    Page::OnNavigatedFrom(e);
}

} // namespace Corvane::GUI::Ostrel
