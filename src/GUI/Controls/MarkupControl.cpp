/*
 * Loads a control's markup once, makes the result its child and keeps the two sizes linked. The
 * root's implicit size flows up to the control, while the control's actual size flows down to the
 * root.
 */
#include "GUI/Controls/MarkupControl.h"

#include "GUI/MarkupElement.h"

namespace Corvane::GUI::Controls {

MarkupControl::MarkupControl(QQuickItem *parent) : QQuickItem(parent) {}

MarkupControl::~MarkupControl() { MarkupElement::DestroyMarkup(m_root); }

bool MarkupControl::InitializeComponent() {
    if (_contentLoaded)
        return IsContentLoaded();
    // Set before the attempt, so a failed load is not retried and later calls return false.
    _contentLoaded = true;
    QQuickItem *root = MarkupElement::CreateMarkup(this, "control");
    if (!root)
        return false;
    root->setParent(this);
    root->setParentItem(this);
    // Must precede ContentLoaded, because FindName searches m_root.
    m_root = root;
    connect(root, &QQuickItem::implicitWidthChanged, this, &MarkupControl::followImplicitSize);
    connect(root, &QQuickItem::implicitHeightChanged, this, &MarkupControl::followImplicitSize);
    // Called by hand once, as the connections above report only later changes.
    followImplicitSize();
    root->setSize(size());
    ContentLoaded();
    return true;
}

void MarkupControl::classBegin() {
    QQuickItem::classBegin();
    InitializeComponent();
}

void MarkupControl::followImplicitSize() {
    if (m_root)
        setImplicitSize(m_root->implicitWidth(), m_root->implicitHeight());
}

void MarkupControl::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_root)
        m_root->setSize(newGeometry.size());
}

QObject *MarkupControl::FindName(const QString &name) const { return MarkupElement::FindIn(m_root, name); }

void MarkupControl::setDataContext(QObject *value) {
    if (m_dataContext == value)
        return;
    m_dataContext = value;
    Q_EMIT dataContextChanged();
}

} // namespace Corvane::GUI::Controls
