/*
 * Announces a change by name, then looks up that property's NOTIFY signal through the meta-object.
 */
#include "GUI/AbsViewModel.h"

#include <QMetaProperty>

namespace Corvane::GUI {

void AbsViewModel::RaisePropertyChanged(const QString &propertyName) {
    Q_EMIT PropertyChanged(propertyName);
    const QMetaObject *meta = metaObject();
    const int index = meta->indexOfProperty(propertyName.toLatin1().constData());
    if (index < 0) return;
    const QMetaProperty property = meta->property(index);
    // The direct connection emits the signal before this call returns.
    if (property.hasNotifySignal()) property.notifySignal().invoke(this, Qt::DirectConnection);
}

} // namespace Corvane::GUI
