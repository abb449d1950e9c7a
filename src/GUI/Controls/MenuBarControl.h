#pragma once

#include "GUI/Controls/MarkupControl.h"
#include "GUI/MenuCommand.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QVariant>

namespace Corvane::GUI::Controls {

class DragEventArgs;

// What MenuBarButton and MenuBarToggle share: an app-bar button bound to a MenuCommand. It shows the
// command's label and icon (a symbol through the glyph table, or a picture), is enabled while the
// command is, and a click runs the command with the button's parameter. The button is also a drop
// target: its dragEnter, dragLeave and drop are raised with the drag's arguments for the page's
// handlers, which may accept the drag, set the caption and colour the button's background.
class MenuBarControl : public MarkupControl {
    Q_OBJECT
    Q_PROPERTY(Corvane::GUI::MenuCommand *menuCommand READ MenuCommand WRITE setMenuCommand NOTIFY menuCommandChanged)
    Q_PROPERTY(QVariant commandParameter READ CommandParameter WRITE setCommandParameter NOTIFY commandParameterChanged)
    Q_PROPERTY(QColor background READ Background WRITE setBackground NOTIFY backgroundChanged)
    Q_PROPERTY(QString IconGlyph READ IconGlyph NOTIFY iconChanged)
    Q_PROPERTY(QUrl IconSource READ IconSource NOTIFY iconChanged)
    Q_PROPERTY(QString DragCaption READ DragCaption NOTIFY dragCaptionChanged)
public:
    GUI::MenuCommand *MenuCommand() const { return m_command; }
    void setMenuCommand(GUI::MenuCommand *value);
    QVariant CommandParameter() const { return m_parameter; }
    void setCommandParameter(const QVariant &value);
    QColor Background() const { return m_background; }
    void setBackground(const QColor &value);

    // The icon font's glyph of a symbol icon; empty otherwise.
    QString IconGlyph() const;
    // The picture of a bitmap icon, in the resources; empty otherwise, and for a picture the package
    // lacks (the label still shows).
    QUrl IconSource() const;
    // The accepted drag's caption while it hovers; empty otherwise.
    QString DragCaption() const { return m_caption; }

    // What the markup forwards.
    Q_INVOKABLE virtual void Click();
    Q_INVOKABLE void RaiseDragEnter(QObject *drag);
    Q_INVOKABLE void RaiseDragOver(QObject *drag);
    Q_INVOKABLE void RaiseDragLeave();
    Q_INVOKABLE void RaiseDrop(QObject *drop);

Q_SIGNALS:
    void menuCommandChanged();
    void commandParameterChanged();
    void backgroundChanged();
    void iconChanged();
    void dragCaptionChanged();
    void clicked();
    void dragEnter(Corvane::GUI::Controls::DragEventArgs *e);
    void dragLeave(Corvane::GUI::Controls::DragEventArgs *e);
    void drop(Corvane::GUI::Controls::DragEventArgs *e);

protected:
    using MarkupControl::MarkupControl;

private:
    void setDragCaption(const QString &value);

    QPointer<GUI::MenuCommand> m_command;
    QMetaObject::Connection m_iconLink;
    QVariant m_parameter;
    QColor m_background = Qt::transparent;
    QString m_caption;
    // The operation the handlers accepted at the drag's entry; the drag keeps it while it moves.
    int m_accepted = 0;
};

} // namespace Corvane::GUI::Controls
