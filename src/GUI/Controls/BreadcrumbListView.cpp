#include "GUI/Controls/BreadcrumbListView.h"

#include "GUI/Controls/MainPivot.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Xtra/Sys.h"
#include "GUI/Xtra/Utility.h"
#include "LIB/FileEngine/ObservableFileListing.h"
#include "Platform/Dispatcher.h"
#include "Platform/Resources.h"

namespace Corvane::GUI::Controls {

namespace {
// ListView.End of the positioning modes.
constexpr int POSITION_END = 2;
// Glyph codes of the platform's symbol font.
constexpr char16_t GLYPH_FOLDER = 0xE8B7;
constexpr char16_t GLYPH_BLUETOOTH = 0xE702;
} // namespace

QString BreadcrumbListView::RootText(const QObject *pane) {
    const auto *manager = qobject_cast<const Ostrel::VM_Manager *>(pane);
    if (!manager)
        return {};
    return Platform::Resources::getString(manager->Type() == Ostrel::E_Manager::fmLocal
                                              ? QStringLiteral("Breadcrumb_RootLocal")
                                              : QStringLiteral("Breadcrumb_RootBluetooth"));
}

QString BreadcrumbListView::RootGlyph(const QObject *pane) {
    const auto *manager = qobject_cast<const Ostrel::VM_Manager *>(pane);
    if (!manager)
        return {};
    return QString(QChar(manager->Type() == Ostrel::E_Manager::fmLocal ? GLYPH_FOLDER : GLYPH_BLUETOOTH));
}

BreadcrumbListView::BreadcrumbListView(QQuickItem *parent) : MarkupControl(parent) {}

void BreadcrumbListView::ContentLoaded() {
    m_list = FindName<QQuickItem>(QStringLiteral("BreadcrumbList"));
    if (!m_list)
        return;
    connect(m_list, SIGNAL(countChanged()), this, SLOT(OnItemsChanged()));
    // The entries take their widths as they are laid out, after the change that brought them, and a
    // new width (the first layout, a turned phone) lays the row out anew: the row keeps following its
    // end until the user moves it.
    connect(m_list, SIGNAL(contentWidthChanged()), this, SLOT(OnLayoutChanged()));
    connect(m_list, &QQuickItem::widthChanged, this, &BreadcrumbListView::OnLayoutChanged);
    connect(m_list, SIGNAL(movementStarted()), this, SLOT(OnUserMoved()));
}

BreadcrumbListView::~BreadcrumbListView() { releasePivot(); }

void BreadcrumbListView::OnItemsChanged() {
    if (!m_list)
        return;
    const int count = m_list->property("count").toInt();
    if (count == last_count)
        return;
    last_count = count;
    m_followEnd = true;
    postScroll();
}

void BreadcrumbListView::OnLayoutChanged() {
    if (m_followEnd)
        postScroll();
}

void BreadcrumbListView::OnUserMoved() { m_followEnd = false; }

void BreadcrumbListView::postScroll() {
    // After the layout pass that places the entries; nothing runs once the view is gone.
    Platform::Dispatcher::RunAsync(Platform::Dispatcher::Priority::High, this, [this] { scrollToLast(); });
}

void BreadcrumbListView::scrollToLast() {
    if (!m_list)
        return;
    QMetaObject::invokeMethod(m_list, "forceLayout");
    const int last = last_count - 1;
    if (last < 0 || last >= m_list->property("count").toInt())
        return;
    m_list->setProperty("rightMargin", 0);
    QMetaObject::invokeMethod(m_list, "positionViewAtIndex", Q_ARG(int, last), Q_ARG(int, POSITION_END));
    // The entry at the left edge is shown whole or not at all: half an icon beside the other pane's
    // buttons reads as theirs. The row then ends short of the last entry's end, by a margin that
    // lets the user scroll as far.
    const qreal left = m_list->property("contentX").toReal();
    int cut = -1;
    QMetaObject::invokeMethod(m_list, "indexAt", Q_RETURN_ARG(int, cut), Q_ARG(qreal, left + 0.5),
                              Q_ARG(qreal, m_list->height() / 2));
    if (cut < 0 || cut >= last)
        return;
    QQuickItem *entry = nullptr;
    QQuickItem *next = nullptr;
    QMetaObject::invokeMethod(m_list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, cut));
    QMetaObject::invokeMethod(m_list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, next), Q_ARG(int, cut + 1));
    if (!entry || !next || entry->x() >= left - 0.5)
        return;
    m_list->setProperty("rightMargin", next->x() - left);
    m_list->setProperty("contentX", next->x());
}

void BreadcrumbListView::Item_Click(int index) {
    auto *pane = qobject_cast<Ostrel::VM_Manager *>(DataContext());
    if (pane && index >= 0 && index < pane->Breadcrumb()->Count())
        pane->OnBreadcrumbClicked(this, QVariant::fromValue(pane->Breadcrumb()->at(index)));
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
