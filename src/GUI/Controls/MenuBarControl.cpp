/*
 * Connects a button to its command and carries a drag through entry, movement, leave and drop.
 * Entry asks the handlers and stores the operation they accept in m_accepted; movement reapplies
 * it, and leave or drop resets it along with the caption. The icon getters read the command afresh
 * on each call, so iconChanged is what makes bindings ask again.
 */
#include "GUI/Controls/MenuBarControl.h"

#include "GUI/Controls/DragEventArgs.h"
#include "GUI/MenuCommand.h"
#include "GUI/Xtra/Theme.h"
#include "LIB/Extension/StringEx.h"

#include <QFile>

namespace Corvane::GUI::Controls {

namespace {
const QString PACKAGE_SCHEME = QStringLiteral("ms-appx://");
}

void MenuBarControl::setMenuCommand(GUI::MenuCommand *value) {
    if (m_command == value)
        return;
    // Without this, the previous command would go on raising iconChanged here.
    disconnect(m_iconLink);
    m_command = value;
    if (value)
        m_iconLink = connect(value, &GUI::MenuCommand::menuIconChanged, this, &MenuBarControl::iconChanged);
    Q_EMIT menuCommandChanged();
    Q_EMIT iconChanged();
}

void MenuBarControl::setCommandParameter(const QVariant &value) {
    if (m_parameter == value)
        return;
    m_parameter = value;
    Q_EMIT commandParameterChanged();
}

void MenuBarControl::setBackground(const QColor &value) {
    if (m_background == value)
        return;
    m_background = value;
    Q_EMIT backgroundChanged();
}

QString MenuBarControl::IconGlyph() const {
    if (!m_command)
        return {};
    const IconElement icon = m_command->MenuIcon();
    return icon.kind == IconElement::Kind::Symbol ? Xtra::Theme::glyph(icon.symbolNumber()) : QString();
}

QUrl MenuBarControl::IconSource() const {
    if (!m_command)
        return {};
    const IconElement icon = m_command->MenuIcon();
    if (icon.kind != IconElement::Kind::Bitmap || !icon.source.startsWith(PACKAGE_SCHEME))
        return {};
    const std::optional<QUrl> url = LIB::Extension::StringEx::asLocalUri(icon.source.mid(PACKAGE_SCHEME.size()));
    // A picture the package does not hold shows nothing rather than a broken image.
    if (!url || !QFile::exists(QLatin1Char(':') + url->path()))
        return {};
    return *url;
}

void MenuBarControl::Click() {
    if (m_command && m_command->CanExecute(m_parameter))
        m_command->Execute(m_parameter);
    // Raised even when there is no command or it cannot execute.
    Q_EMIT clicked();
}

void MenuBarControl::RaiseDragEnter(QObject *drag) {
    const auto e = DragEventArgs::FromDrag(drag, this);
    Q_EMIT dragEnter(e.get());
    // Read only after the signal, since the handlers set the operation and caption on e.
    m_accepted = e->AcceptedOperation();
    setDragCaption(m_accepted ? e->Caption() : QString());
    e->ApplyTo(drag);
}

void MenuBarControl::RaiseDragOver(QObject *drag) {
    // Handlers are not asked again while the drag moves.
    DragEventArgs(QStringList(), {}, QString(), this, m_accepted).ApplyTo(drag);
}

void MenuBarControl::RaiseDragLeave() {
    DragEventArgs e(QStringList(), {}, QString(), this, m_accepted);
    Q_EMIT dragLeave(&e);
    m_accepted = 0;
    setDragCaption(QString());
}

void MenuBarControl::RaiseDrop(QObject *drop) {
    const auto e = DragEventArgs::FromDrag(drop, this, m_accepted);
    // Cleared only after FromDrag has received it above.
    m_accepted = 0;
    setDragCaption(QString());
    // The signal needs this-> because the parameter of the same name hides it.
    if (e->AcceptedOperation() != 0)
        Q_EMIT this->drop(e.get());
    if (drop)
        drop->setProperty("accepted", e->Handled());
}

void MenuBarControl::setDragCaption(const QString &value) {
    if (m_caption == value)
        return;
    m_caption = value;
    Q_EMIT dragCaptionChanged();
}

} // namespace Corvane::GUI::Controls
