#pragma once

#include "GUI/Controls/MarkupControl.h"

#include <QPointer>
#include <QQmlComponent>
#include <QVariantList>

#include <limits>

namespace Corvane::GUI::Controls {

// The pivot of the single-pane layout: one page per item of its model (the ambient's panes), made
// from its delegate (the page's pane template, which receives its pane as `modelData`), with a header
// of the panes' glyphs and texts above. Dragging something over a pane's header switches to that pane.
// While IsLocked, a swipe does not change the page (a breadcrumb under the finger scrolls instead).
class MainPivot : public MarkupControl {
    Q_OBJECT
    Q_PROPERTY(double headerHeight READ HeaderHeight WRITE setHeaderHeight NOTIFY headerHeightChanged)
    Q_PROPERTY(bool headerVisibility READ HeaderVisibility WRITE setHeaderVisibility NOTIFY headerVisibilityChanged)
    Q_PROPERTY(QVariantList model READ Model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QQmlComponent *delegate READ Delegate WRITE setDelegate NOTIFY delegateChanged)
    Q_PROPERTY(int selectedIndex READ SelectedIndex WRITE setSelectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QObject *SelectedItem READ SelectedItem NOTIFY selectionChanged)
    Q_PROPERTY(bool IsLocked READ IsLocked WRITE setIsLocked NOTIFY isLockedChanged)
    // Counts the changes of the panes' current folders, so that header bindings follow them.
    Q_PROPERTY(int HeaderRevision READ HeaderRevision NOTIFY headerRevisionChanged)
public:
    explicit MainPivot(QQuickItem *parent = nullptr);

    // Not a number: the header takes its own height.
    double HeaderHeight() const { return m_headerHeight; }
    void setHeaderHeight(double value);
    bool HeaderVisibility() const { return m_headerVisible; }
    void setHeaderVisibility(bool value);
    QVariantList Model() const { return m_model; }
    void setModel(const QVariantList &value);
    QQmlComponent *Delegate() const { return m_delegate; }
    void setDelegate(QQmlComponent *value);

    // -1 while the model is empty; an index outside the model is not taken.
    int SelectedIndex() const { return m_selected; }
    void setSelectedIndex(int value);
    QObject *SelectedItem() const;
    int Count() const { return int(m_model.size()); }
    // The index of an item of the model; -1 when it holds none such.
    int IndexOf(const QObject *item) const;

    bool IsLocked() const { return m_locked; }
    void setIsLocked(bool value);

    int HeaderRevision() const { return m_revision; }

    // A pane header's glyph (a code of the platform's symbol font) and text: the pane's current folder,
    // or its kind at its root or while it has none. The markup passes HeaderRevision along so that the binding
    // follows the folder.
    Q_INVOKABLE static QString HeaderGlyph(QObject *pane);
    Q_INVOKABLE static QString HeaderText(QObject *pane, const QVariant &currentItem = QVariant());

    // A drag entered the header element source: switch to the pane its PaneIconText stands for. The drag
    // is not accepted here.
    Q_INVOKABLE void Grid_DragEnter(QObject *drag, QQuickItem *source);

Q_SIGNALS:
    void headerHeightChanged();
    void headerVisibilityChanged();
    void modelChanged();
    void delegateChanged();
    void selectionChanged();
    void isLockedChanged();
    void headerRevisionChanged();

protected:
    void ContentLoaded() override;

private:
    // The control itself as its markup names it.
    QQuickItem *enfisControl = nullptr;

    double m_headerHeight = std::numeric_limits<double>::quiet_NaN();
    bool m_headerVisible = true;
    QVariantList m_model;
    // The model's objects, let go of when they are destroyed.
    QList<QPointer<QObject>> m_items;
    QPointer<QQmlComponent> m_delegate;
    int m_selected = -1;
    bool m_locked = false;
    int m_revision = 0;
    QList<QMetaObject::Connection> m_paneLinks;
};

} // namespace Corvane::GUI::Controls
