#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace Corvane::GUI::Controls {

// The start of a drag of items out of a file view: the dragged items (opaque file items, in the
// listing's order), and the text the drag carries, which the page's handler sets to the key of the
// drag's payload. Without a text the drag does not start.
class DragItemsStartingEventArgs : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList Items READ Items CONSTANT)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    explicit DragItemsStartingEventArgs(QVariantList items, QObject *parent = nullptr)
        : QObject(parent), m_items(std::move(items)) {}

    QVariantList Items() const { return m_items; }
    QString Text() const { return m_text; }
    Q_INVOKABLE void SetText(const QString &value) { m_text = value; }

private:
    QVariantList m_items;
    QString m_text;
};

} // namespace Corvane::GUI::Controls
