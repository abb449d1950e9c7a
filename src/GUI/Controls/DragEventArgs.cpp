/*
 * Copies what a QML drag offers into plain values for the drop rules, and writes their answer back
 * to it. No pointer to the drag is kept, so ApplyTo must be handed the drag again.
 */
#include "GUI/Controls/DragEventArgs.h"


namespace Corvane::GUI::Controls {

DragEventArgs::DragEventArgs(const QStringList &formats, const QList<QUrl> &urls, const QString &key,
                             QQuickItem *originalSource, int acceptedOperation, QObject *parent)
    : QObject(parent), m_formats(formats), m_urls(urls), m_key(key), m_source(originalSource),
      m_accepted(acceptedOperation) {}

std::unique_ptr<DragEventArgs> DragEventArgs::FromDrag(QObject *drag, QQuickItem *originalSource,
                                                       int acceptedOperation) {
    // With a null drag these stay empty, which the drop rules treat as an offer of nothing.
    QStringList formats;
    QList<QUrl> urls;
    QString key;
    if (drag) {
        formats = drag->property("formats").toStringList();
        urls = drag->property("urls").value<QList<QUrl>>();
        if (formats.contains(PRIVATE_FORMAT))
            QMetaObject::invokeMethod(drag, "getDataAsString", Q_RETURN_ARG(QString, key),
                                      Q_ARG(QString, PRIVATE_FORMAT));
    }
    return std::make_unique<DragEventArgs>(formats, urls, key, originalSource, acceptedOperation);
}

// Looks only at the form of the URLs, not at the disk: a file deleted meanwhile still counts here.
bool DragEventArgs::HasStorageItems() const {
    for (const QUrl &url : m_urls)
        if (url.isLocalFile())
            return true;
    return false;
}

void DragEventArgs::ApplyTo(QObject *drag) const {
    if (!drag)
        return;
    // A refusal leaves the drag's action as it was and only clears its accepted flag.
    if (m_accepted != 0)
        drag->setProperty("action", QVariant::fromValue(Qt::DropAction(m_accepted)));
    drag->setProperty("accepted", m_accepted != 0);
}

} // namespace Corvane::GUI::Controls
