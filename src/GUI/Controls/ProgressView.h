#pragma once

#include "GUI/Controls/MarkupControl.h"

#include <QUrl>

namespace Corvane::GUI::Controls {

// Shows the progress of the operation that is its data context (a pane's Worker) through the template
// its WorkerUI key names: the markup "qrc:/Corvane/GUI/Controls/Templates/" + key + ".qml", which
// receives the operation as `worker`. Without an operation, or for a key the package holds no
// template for, it shows nothing.
class ProgressView : public MarkupControl {
    Q_OBJECT
    Q_PROPERTY(QUrl TemplateUrl READ TemplateUrl NOTIFY templateChanged)
    Q_PROPERTY(bool FullscreenUI READ FullscreenUI NOTIFY templateChanged)
public:
    static inline const QString TEMPLATES = QStringLiteral("qrc:/Corvane/GUI/Controls/Templates/");

    explicit ProgressView(QQuickItem *parent = nullptr);

    // The template of a WorkerUI key; empty for an empty key, a key that is not a plain name, and a
    // key without a template.
    static QUrl TemplateFor(const QString &key);

    QUrl TemplateUrl() const;
    // Whether the operation's template fills the progress area (its own template, not the base one).
    bool FullscreenUI() const;

Q_SIGNALS:
    void templateChanged();
};

} // namespace Corvane::GUI::Controls
