#pragma once

#include "GUI/NavigationEventArgs.h"
#include "GUI/Page.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QQuickItem;

namespace Corvane::GUI {

// The back stack of pages over a QML StackView. Navigate creates the page anew by its full type name
// (pages register a factory under that name), covers the current page and shows the new one; GoBack
// pops and destroys the current page and uncovers the one beneath. The pages are told in the platform's
// order: the old page's OnNavigatedFrom, then Navigated, then the new page's OnNavigatedTo; Loaded
// follows from the event loop. A navigation asked for while another is under way (from a page's
// handler, or from Loaded) is posted and runs after it.
//
// The StackView must offer the helpers pushItem(item), popItem() and clearItems() (StackView's own
// push, pop and clear are JavaScript functions and cannot be called from C++), without transitions.
class Frame : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool CanGoBack READ CanGoBack NOTIFY canGoBackChanged)
public:
    using PageFactory = std::function<std::unique_ptr<Page>()>;

    // The registry of page types, by full type name.
    static void Register(const QString &fullTypeName, PageFactory factory);
    template <class T>
    static void Register() {
        Register(MarkupElement::FullTypeName(T::staticMetaObject), [] { return std::make_unique<T>(); });
    }

    explicit Frame(QQuickItem *stackView, QObject *parent = nullptr);
    ~Frame() override;

    // False when the navigation failed (NavigationFailed has been raised); a posted navigation
    // answers true and reports its failure through NavigationFailed.
    bool Navigate(const QString &fullTypeName, const QVariant &parameter = QVariant());
    template <class T>
    bool Navigate(const QVariant &parameter = QVariant()) {
        return Navigate(MarkupElement::FullTypeName(T::staticMetaObject), parameter);
    }
    void GoBack();
    bool CanGoBack() const { return m_pages.size() > 1; }
    int BackStackDepth() const { return m_pages.empty() ? 0 : int(m_pages.size()) - 1; }
    // The current page; null before the first navigation.
    Page *Content() const { return m_pages.empty() ? nullptr : m_pages.back().get(); }

Q_SIGNALS:
    void Navigated(const Corvane::GUI::NavigationEventArgs &e);
    void NavigationFailed(const Corvane::GUI::NavigationFailedEventArgs &e);
    void canGoBackChanged();

private:
    bool navigateNow(const QString &fullTypeName, const QVariant &parameter);
    void goBackNow();
    void postLoaded(Page *page);

    QPointer<QQuickItem> m_stack;
    std::vector<std::unique_ptr<Page>> m_pages;
    bool m_navigating = false;
};

} // namespace Corvane::GUI
