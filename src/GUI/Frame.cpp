#include "GUI/Frame.h"

#include "Platform/Dispatcher.h"
#include "Platform/Errors.h"

#include <QHash>
#include <QQuickItem>
#include <QScopedValueRollback>

namespace Corvane::GUI {

namespace {

QHash<QString, Frame::PageFactory> &registry() {
    static QHash<QString, Frame::PageFactory> factories;
    return factories;
}

// A page's handler must never let an error escape into the frame (or through it into Qt).
template <class F>
void guarded(const char *what, F &&f) {
    try {
        f();
    } catch (const std::exception &e) {
        qWarning("Frame: %s failed: %s", what, e.what());
    } catch (...) {
        qWarning("Frame: %s failed", what);
    }
}

} // namespace

void Frame::Register(const QString &fullTypeName, PageFactory factory) {
    registry().insert(fullTypeName, std::move(factory));
}

Frame::Frame(QQuickItem *stackView, QObject *parent) : QObject(parent), m_stack(stackView) {}

Frame::~Frame() {
    // The StackView gives every item back before the pages (and their items) go.
    if (m_stack && !m_pages.empty())
        QMetaObject::invokeMethod(m_stack, "clearItems");
    while (!m_pages.empty()) {
        Platform::swallow([&] { m_pages.back()->RaiseUnloaded(); });
        m_pages.pop_back();
    }
}

bool Frame::Navigate(const QString &fullTypeName, const QVariant &parameter) {
    if (m_navigating) {
        Platform::Dispatcher::RunAsync(Platform::Dispatcher::Priority::Normal, this,
                                       [this, fullTypeName, parameter] { Navigate(fullTypeName, parameter); });
        return true;
    }
    return navigateNow(fullTypeName, parameter);
}

void Frame::GoBack() {
    if (m_navigating) {
        Platform::Dispatcher::RunAsync(Platform::Dispatcher::Priority::Normal, this, [this] { GoBack(); });
        return;
    }
    goBackNow();
}

bool Frame::navigateNow(const QString &fullTypeName, const QVariant &parameter) {
    const QScopedValueRollback busy(m_navigating, true);
    std::unique_ptr<Page> page;
    if (const PageFactory factory = registry().value(fullTypeName))
        guarded("creating a page", [&] { page = factory(); });
    if (!page || !page->IsContentLoaded() || !m_stack) {
        Q_EMIT NavigationFailed(NavigationFailedEventArgs{fullTypeName});
        return false;
    }

    const NavigationEventArgs args{NavigationMode::New, parameter, fullTypeName};
    if (Page *old = Content()) {
        guarded("OnNavigatedFrom", [&] { old->OnNavigatedFrom(args); });
        old->RaiseUnloaded();
    }
    Page *shown = page.get();
    shown->m_frame = this;
    m_pages.push_back(std::move(page));
    QMetaObject::invokeMethod(m_stack, "pushItem", Q_ARG(QVariant, QVariant::fromValue(shown->Root())));
    if (m_pages.size() == 2)
        Q_EMIT canGoBackChanged();
    Q_EMIT Navigated(args);
    guarded("OnNavigatedTo", [&] { shown->OnNavigatedTo(args); });
    postLoaded(shown);
    return true;
}

void Frame::goBackNow() {
    if (!CanGoBack())
        return;
    const QScopedValueRollback busy(m_navigating, true);
    Page *leaving = m_pages.back().get();
    Page *uncovered = m_pages[m_pages.size() - 2].get();
    const NavigationEventArgs args{NavigationMode::Back, QVariant(),
                                   MarkupElement::FullTypeName(*uncovered->metaObject())};
    guarded("OnNavigatedFrom", [&] { leaving->OnNavigatedFrom(args); });
    leaving->RaiseUnloaded();
    if (m_stack)
        QMetaObject::invokeMethod(m_stack, "popItem");
    // The page may be the one whose handler asked to go back: it goes once that handler has returned.
    m_pages.back().release()->deleteLater();
    m_pages.pop_back();
    if (m_pages.size() == 1)
        Q_EMIT canGoBackChanged();
    Q_EMIT Navigated(args);
    guarded("OnNavigatedTo", [&] { uncovered->OnNavigatedTo(args); });
    postLoaded(uncovered);
}

void Frame::postLoaded(Page *page) {
    // As on the platform, Loaded comes after the navigation has completed, once the page is shown.
    // A page popped at once lives on until its deferred deletion, possibly longer than the frame.
    QPointer<Frame> self(this);
    Platform::Dispatcher::RunAsync(Platform::Dispatcher::Priority::Normal, page, [self, page] {
        if (self && self->Content() == page)
            page->RaiseLoaded();
    });
}

} // namespace Corvane::GUI
