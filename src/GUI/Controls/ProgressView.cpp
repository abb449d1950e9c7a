/*
 * Derives the template from the data context on each read, caching nothing, and announces a new
 * context as templateChanged so that bindings to both properties read again.
 */
#include "GUI/Controls/ProgressView.h"

#include <QFile>
#include <QRegularExpression>

namespace Corvane::GUI::Controls {

ProgressView::ProgressView(QQuickItem *parent) : MarkupControl(parent) {
    connect(this, &MarkupControl::dataContextChanged, this, &ProgressView::templateChanged);
}

QUrl ProgressView::TemplateFor(const QString &key) {
    // A key names one template file of the package, never a path.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plainName.match(key).hasMatch())
        return {};
    const QUrl url(TEMPLATES + key + QStringLiteral(".qml"));
    // QFile knows package files as ":/..." rather than "qrc:/...", so a colon goes before the
    // URL's path.
    return QFile::exists(QLatin1Char(':') + url.path()) ? url : QUrl();
}

QUrl ProgressView::TemplateUrl() const {
    return DataContext() ? TemplateFor(DataContext()->property("WorkerUI").toString()) : QUrl();
}

bool ProgressView::FullscreenUI() const { return DataContext() && DataContext()->property("FullscreenUI").toBool(); }

} // namespace Corvane::GUI::Controls
