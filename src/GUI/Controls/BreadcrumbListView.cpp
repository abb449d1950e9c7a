#include "GUI/Controls/BreadcrumbListView.h"

#include "GUI/Controls/MainPivot.h"
#include "GUI/Controls/PaneBinding.h"
#include "GUI/Xtra/Sys.h"
#include "GUI/Xtra/Utility.h"
#include "LIB/FileEngine/ObservableFileListing.h"
#include "Platform/Dispatcher.h"

namespace Corvane::GUI::Controls {

namespace {
// ListView.End of the positioning modes.
constexpr int POSITION_END = 2;
} // namespace

BreadcrumbListView::BreadcrumbListView(QQuickItem *parent) : MarkupControl(parent) {}

void BreadcrumbListView::ContentLoaded() {
    m_list = FindName<QQuickItem>(QStringLiteral("BreadcrumbList"));
    if (m_list)
        connect(m_list, SIGNAL(countChanged()), this, SLOT(OnItemsChanged()));
}

BreadcrumbListView::~BreadcrumbListView() { releasePivot(); }

void BreadcrumbListView::OnItemsChanged() {
    if (!m_list)
        return;
    const int count = m_list->property("count").toInt();
    if (count == last_count)
        return;
    last_count = count;
    // After the layout pass that places the new entries; nothing runs once the view is gone.
    Platform::Dispatcher::RunAsync(Platform::Dispatcher::Priority::High, this, [this] { scrollToLast(); });
}

void BreadcrumbListView::scrollToLast() {
    if (!m_list)
        return;
    QMetaObject::invokeMethod(m_list, "forceLayout");
    const int last = last_count - 1;
    if (last >= 0 && last < m_list->property("count").toInt())
        QMetaObject::invokeMethod(m_list, "positionViewAtIndex", Q_ARG(int, last), Q_ARG(int, POSITION_END));
}

void BreadcrumbListView::Item_Click(int index) {
    const LIB::FileEngine::ObservableFileListing *entries = PaneBinding::Breadcrumb(DataContext());
    if (entries && index >= 0 && index < entries->Count())
        PaneBinding::OnBreadcrumbClicked(DataContext(), this, entries->at(index));
}

void BreadcrumbListView::SetPointerPressed(bool pressed) {
    if (!pressed || !Xtra::Sys::IsMobile()) {
        releasePivot();
        return;
    }
    auto *pivot = Xtra::Utility::FindParent<MainPivot>(this);
    if (!pivot || pivot->IsLocked())
        return;
    pivot->setIsLocked(true);
    m_lockedPivot = pivot;
}

void BreadcrumbListView::releasePivot() {
    if (m_lockedPivot)
        m_lockedPivot->setIsLocked(false);
    m_lockedPivot = nullptr;
}

void BreadcrumbListView::itemChange(ItemChange change, const ItemChangeData &value) {
    // Taken out of the window or hidden under the finger: the touch will not end here.
    if ((change == ItemSceneChange && !value.window) || (change == ItemVisibleHasChanged && !value.boolValue))
        releasePivot();
    MarkupControl::itemChange(change, value);
}

} // namespace Corvane::GUI::Controls
