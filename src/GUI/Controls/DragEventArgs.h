#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>

namespace Corvane::GUI::Controls {

// What a drop target's handler reads of a drag over it and how it answers: the stand-in of the
// platform's drag event arguments. The control that receives the drag builds one for each event,
// hands it to its handlers, and applies the answer to the drag afterwards.
//
// Operations are the platform's numbers, which are Qt::DropAction's: None 0, Copy 1, Move 2, Link 4.
// Drags inside the program carry the key of their payload under PRIVATE_FORMAT; files and folders from
// other programs arrive as "text/uri-list".
class DragEventArgs : public QObject {
    Q_OBJECT
    Q_PROPERTY(int AcceptedOperation READ AcceptedOperation WRITE setAcceptedOperation)
    Q_PROPERTY(bool Handled READ Handled WRITE setHandled)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QQuickItem *OriginalSource READ OriginalSource CONSTANT)
    Q_PROPERTY(QString Key READ Key CONSTANT)
public:
    static inline const QString PRIVATE_FORMAT = QStringLiteral("application/x-ostrel-drag");
    static inline const QString URI_LIST_FORMAT = QStringLiteral("text/uri-list");

    DragEventArgs(const QStringList &formats, const QList<QUrl> &urls, const QString &key, QQuickItem *originalSource,
                  int acceptedOperation = 0, QObject *parent = nullptr);
    // Reads a QML DragEvent: its formats, its URLs and the text of the private format.
    static std::unique_ptr<DragEventArgs> FromDrag(QObject *drag, QQuickItem *originalSource, int acceptedOperation = 0);

    int AcceptedOperation() const { return m_accepted; }
    void setAcceptedOperation(int value) { m_accepted = value; }
    bool Handled() const { return m_handled; }
    void setHandled(bool value) { m_handled = value; }
    // The text shown beside the pointer while the drag is accepted here.
    QString Caption() const { return m_caption; }
    void setCaption(const QString &value) { m_caption = value; }
    // The element the drag is over.
    QQuickItem *OriginalSource() const { return m_source; }

    QStringList Formats() const { return m_formats; }
    QList<QUrl> Urls() const { return m_urls; }
    // The payload key of a drag inside the program; empty for any other drag.
    QString Key() const { return m_key; }
    // Whether the drag offers files or folders of this computer (the platform's storage items).
    bool HasStorageItems() const;

    // The answer as the QML DragEvent takes it: the operation, accepted or not.
    void ApplyTo(QObject *drag) const;

private:
    QStringList m_formats;
    QList<QUrl> m_urls;
    QString m_key;
    QPointer<QQuickItem> m_source;
    int m_accepted;
    bool m_handled = false;
    QString m_caption;
};

} // namespace Corvane::GUI::Controls
