/*
 * Gives a view of file items its FileBaseView, made together with the control, and announces a new
 * selection listing only when the pointer differs from the stored one.
 */
#include "GUI/Controls/FileItemsControl.h"

#include "GUI/Controls/FileBaseView.h"
#include "LIB/FileEngine/ObservableFileListing.h"

namespace Corvane::GUI::Controls {

FileItemsControl::FileItemsControl(QQuickItem *parent) : MarkupControl(parent), fbv(new FileBaseView(this)) {}

FileItemsControl::~FileItemsControl() = default;

void FileItemsControl::setBindSelectedItems(LIB::FileEngine::ObservableFileListing *value) {
    if (m_selected == value)
        return;
    m_selected = value;
    Q_EMIT bindSelectedItemsChanged();
}

} // namespace Corvane::GUI::Controls
