#pragma once

#include "GUI/Components/ContentDialog.h"

#include <optional>

namespace Corvane::GUI::Components {

// Asks for one line of text (the name of a new folder). OK stays disabled while the text could not
// name an entry: empty or blank, "." or ".." (blanks around them aside), or holding "/", U+0000 or
// another control character; below the box a line says why. An accepted text is taken as typed,
// never trimmed.
class IBox : public ContentDialog {
    Q_OBJECT
    Q_PROPERTY(QString Prompt READ Prompt WRITE setPrompt NOTIFY promptChanged)
    Q_PROPERTY(QString Value READ Value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString Hint READ Hint WRITE setHint NOTIFY hintChanged)
    // What IBoxEdit holds now; the markup writes it as the user types.
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY textChanged)
    // Why Text can not be taken, in words; empty while it can.
    Q_PROPERTY(QString Reason READ Reason NOTIFY textChanged)
public:
    explicit IBox(QObject *parent = nullptr);

    // Shows a new box; the text when the user accepted (possibly empty), absent otherwise. The texts
    // are shown as given: callers resolve virtual strings first.
    static QCoro::Task<std::optional<QString>> InputAsync(QString title, QString prompt, QString value, QString hint);

    // Whether a typed text may stand as the name of one entry of a folder (and be seen in a listing).
    static bool IsAcceptableName(const QString &name);
    // Why a typed text may not stand as such a name, as the user reads it; empty when it may, and
    // for a text still empty (the disabled OK says enough there).
    static QString NameProblem(const QString &name);

    QString Prompt() const { return m_prompt; }
    void setPrompt(const QString &value);
    // Setting the value also puts it into the text box.
    QString Value() const { return m_value; }
    void setValue(const QString &value);
    QString Hint() const { return m_hint; }
    void setHint(const QString &value);
    QString Text() const { return m_text; }
    void setText(const QString &value);
    QString Reason() const { return NameProblem(m_text); }

Q_SIGNALS:
    void promptChanged();
    void valueChanged();
    void hintChanged();
    void textChanged();

private:
    QString m_prompt;
    QString m_value;
    QString m_hint;
    QString m_text;
};

} // namespace Corvane::GUI::Components
