/*
 * Reaches a pane through Qt's meta-object system instead of its class: values are read as named
 * properties and clicks are invoked as named methods. The public functions for listings and clicks
 * differ only in the name they hand to listing and click. As the names are strings, renaming a
 * pane member breaks the link at run time without a compile error.
 */
#include "GUI/Controls/PaneBinding.h"

#include "GUI/MenuCommand.h"
#include "LIB/FileEngine/ObservableFileListing.h"

#include <QVariant>

namespace Corvane::GUI::Controls {

using LIB::FileEngine::FileItemPtr;
using LIB::FileEngine::ObservableFileListing;

ObservableFileListing *PaneBinding::listing(const QObject *pane, const char *name) {
    // A missing property gives an invalid QVariant, which converts to a null object and so to a
    // null listing.
    return pane ? qobject_cast<ObservableFileListing *>(pane->property(name).value<QObject *>()) : nullptr;
}

ObservableFileListing *PaneBinding::Listing(const QObject *pane) { return listing(pane, "Listing"); }
ObservableFileListing *PaneBinding::Selected(const QObject *pane) { return listing(pane, "Selected"); }
ObservableFileListing *PaneBinding::Breadcrumb(const QObject *pane) { return listing(pane, "Breadcrumb"); }

FileItemPtr PaneBinding::CurrentItem(const QObject *pane) {
    if (!pane)
        return nullptr;
    const QVariant value = pane->property("CurrentItem");
    // The exact type is compared first, so a value of another type gives null instead of being
    // converted.
    return value.metaType() == QMetaType::fromType<FileItemPtr>() ? value.value<FileItemPtr>() : nullptr;
}

QUuid PaneBinding::UID(const QObject *pane) {
    if (!pane)
        return {};
    const QVariant value = pane->property("UID");
    return value.metaType() == QMetaType::fromType<QUuid>() ? value.toUuid() : QUuid();
}

bool PaneBinding::IsPane(const QObject *pane) { return !UID(pane).isNull() && Listing(pane) && Selected(pane); }

bool PaneBinding::MultipleSelection(const QObject *pane) { return pane && pane->property("MultipleSelection").toBool(); }

GUI::MenuCommand *PaneBinding::CommandPaste(const QObject *pane) {
    return pane ? qobject_cast<GUI::MenuCommand *>(pane->property("CommandPaste").value<QObject *>()) : nullptr;
}

void PaneBinding::click(QObject *pane, const char *method, QObject *sender, const FileItemPtr &item) {
    // The pane's method must be a slot or Q_INVOKABLE taking (QObject *, QVariant), as the lookup
    // goes by name and argument types.
    if (pane && item)
        QMetaObject::invokeMethod(pane, method, Q_ARG(QObject *, sender), Q_ARG(QVariant, QVariant::fromValue(item)));
}

void PaneBinding::OnFileItemClicked(QObject *pane, QObject *sender, const FileItemPtr &item) {
    click(pane, "OnFileItemClicked", sender, item);
}

void PaneBinding::OnBreadcrumbClicked(QObject *pane, QObject *sender, const FileItemPtr &item) {
    click(pane, "OnBreadcrumbClicked", sender, item);
}

} // namespace Corvane::GUI::Controls
