#pragma once

#include "GUI/Components/DialogRequest.h"
#include "GUI/MarkupElement.h"

#include <QCoro/QCoroTask>

namespace Corvane::GUI::Components {

// A dialog whose content is markup, with a primary (accept) and a secondary (cancel) button. It is
// shown through the dialog queue like every other dialog; its markup receives it as
// `required property QtObject dialog`. Escape and the back key close it as the secondary button does.
class ContentDialog : public MarkupElement {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(
        QString PrimaryButtonText READ PrimaryButtonText WRITE setPrimaryButtonText NOTIFY primaryButtonTextChanged)
    Q_PROPERTY(QString SecondaryButtonText READ SecondaryButtonText WRITE setSecondaryButtonText NOTIFY
                   secondaryButtonTextChanged)
    Q_PROPERTY(bool IsPrimaryButtonEnabled READ IsPrimaryButtonEnabled NOTIFY isPrimaryButtonEnabledChanged)
public:
    enum class ContentDialogResult { None = 0, Primary = 1, Secondary = 2 };

    // The command ids of the two buttons in the request; the primary button comes first.
    static constexpr int PRIMARY_ID = int(ContentDialogResult::Primary);
    static constexpr int SECONDARY_ID = int(ContentDialogResult::Secondary);

    QString Title() const { return m_title; }
    void setTitle(const QString &value);
    QString PrimaryButtonText() const { return m_primaryText; }
    void setPrimaryButtonText(const QString &value);
    QString SecondaryButtonText() const { return m_secondaryText; }
    void setSecondaryButtonText(const QString &value);
    // Whether the primary button can be chosen now (what has been typed is acceptable).
    bool IsPrimaryButtonEnabled() const { return m_primaryEnabled; }

    // Queues the dialog and completes with the button that closed it.
    QCoro::Task<ContentDialogResult> ShowAsync();

    // What choosing the command at index of a request gives. A primary button that is not enabled
    // cannot be chosen: nothing (std::nullopt).
    static std::optional<DialogResult> ResultFor(const DialogRequest &request, int index);

Q_SIGNALS:
    void titleChanged();
    void primaryButtonTextChanged();
    void secondaryButtonTextChanged();
    void isPrimaryButtonEnabledChanged();

protected:
    explicit ContentDialog(QObject *parent = nullptr);
    void setPrimaryButtonEnabled(bool value);

private:
    QString m_title;
    QString m_primaryText;
    QString m_secondaryText;
    bool m_primaryEnabled = true;
};

} // namespace Corvane::GUI::Components
