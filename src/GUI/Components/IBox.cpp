/*
 * Judges typed text as an entry name and runs the box that asks for it. One private check returns
 * the key of the first problem it finds, and both the enabled state of the primary button and the
 * reason shown to the user derive from it, so the two agree. A new value flows into the text, and
 * each change of the text re-evaluates the button. The static coroutine fills a box, waits for its
 * result and hands back the text.
 */
#include "GUI/Components/IBox.h"

#include "Platform/Resources.h"

#include <memory>

namespace Corvane::GUI::Components {

namespace {

// The text key of what keeps a typed text from naming an entry; empty when nothing does. What the
// platform refuses as a name (empty, ".", "..", "/", U+0000) is refused here too, blanks around it
// aside: a name of blanks alone names nothing one could see.
QString problemKey(const QString &name) {
    // Trimming serves only the blank and dots tests: " .. " gives Name_Dots, while "a" followed by
    // a tab passes both and is caught as Name_Control in the untrimmed name.
    const QString bare = name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Name_Empty");
    if (bare.isEmpty())
        return QStringLiteral("Name_Blank");
    if (bare == QLatin1String(".") || bare == QLatin1String(".."))
        return QStringLiteral("Name_Dots");
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("Name_Slash");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Name_Control");
    return {};
}

} // namespace

IBox::IBox(QObject *parent) : ContentDialog(parent) {
    setPrimaryButtonText(Platform::Resources::getString(QStringLiteral("IBox/PrimaryButtonText")));
    setSecondaryButtonText(Platform::Resources::getString(QStringLiteral("IBox/SecondaryButtonText")));
    setPrimaryButtonEnabled(IsAcceptableName(m_text));
    InitializeComponent();
}

bool IBox::IsAcceptableName(const QString &name) { return problemKey(name).isEmpty(); }

QString IBox::NameProblem(const QString &name) {
    // Empty text is filtered out first, so it yields no message although problemKey reports
    // Name_Empty and the button stays disabled.
    const QString key = name.isEmpty() ? QString() : problemKey(name);
    return key.isEmpty() ? QString() : Platform::Resources::getString(key);
}

void IBox::setPrompt(const QString &value) {
    if (m_prompt == value)
        return;
    m_prompt = value;
    Q_EMIT promptChanged();
}

void IBox::setValue(const QString &value) {
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
    setText(value);
}

void IBox::setHint(const QString &value) {
    if (m_hint == value)
        return;
    m_hint = value;
    Q_EMIT hintChanged();
}

void IBox::setText(const QString &value) {
    if (m_text == value)
        return;
    m_text = value;
    Q_EMIT textChanged();
    setPrimaryButtonEnabled(IsAcceptableName(m_text));
}

QCoro::Task<std::optional<QString>> IBox::InputAsync(QString title, QString prompt, QString value, QString hint) {
    // The coroutine owns the box across the suspension; the dialog request refers to it only
    // through a QPointer, which would not keep it alive.
    auto box = std::make_unique<IBox>();
    box->setTitle(title);
    box->setPrompt(prompt);
    box->setValue(value);
    box->setHint(hint);
    const ContentDialogResult result = co_await box->ShowAsync();
    if (result != ContentDialogResult::Primary)
        co_return std::nullopt;
    co_return box->Text();
}

} // namespace Corvane::GUI::Components
