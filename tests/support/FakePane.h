#pragma once

#include "GUI/MenuCommand.h"
#include "LIB/FileEngine/FileItem.h"
#include "LIB/FileEngine/ObservableFileListing.h"

#include <QList>
#include <QObject>
#include <QUuid>
#include <QVariant>

namespace Testing {

// A pane as the controls see it, with the members they bind and call under the pane's names: its
// Guid, kind, current folder, breadcrumb, listing and selection, the selection mode, and the paste
// command and click entry points, which record what they are given.
class FakePane : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUuid UID READ UID CONSTANT)
    Q_PROPERTY(int Type READ Type CONSTANT)
    Q_PROPERTY(QVariant CurrentItem READ CurrentItemValue NOTIFY currentItemChanged)
    Q_PROPERTY(Corvane::LIB::FileEngine::ObservableFileListing *Breadcrumb READ Breadcrumb CONSTANT)
    Q_PROPERTY(Corvane::LIB::FileEngine::ObservableFileListing *Listing READ Listing CONSTANT)
    Q_PROPERTY(Corvane::LIB::FileEngine::ObservableFileListing *Selected READ Selected CONSTANT)
    Q_PROPERTY(bool MultipleSelection READ MultipleSelection NOTIFY multipleSelectionChanged)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandPaste READ CommandPaste CONSTANT)
public:
    explicit FakePane(int type = 0, QObject *parent = nullptr);

    QUuid UID() const { return m_uid; }
    int Type() const { return m_type; }
    Corvane::LIB::FileEngine::FileItemPtr CurrentItem() const { return m_current; }
    QVariant CurrentItemValue() const { return QVariant::fromValue(m_current); }
    void setCurrentItem(const Corvane::LIB::FileEngine::FileItemPtr &item);
    Corvane::LIB::FileEngine::ObservableFileListing *Breadcrumb() { return &m_breadcrumb; }
    Corvane::LIB::FileEngine::ObservableFileListing *Listing() { return &m_listing; }
    Corvane::LIB::FileEngine::ObservableFileListing *Selected() { return &m_selected; }
    bool MultipleSelection() const { return m_multiple; }
    void setMultipleSelection(bool value);
    Corvane::GUI::MenuCommand *CommandPaste() { return &m_paste; }

    // What reached the paste command and the click entry points, in order.
    QVariantList pastes;
    QList<Corvane::LIB::FileEngine::FileItemPtr> itemClicks;
    QList<Corvane::LIB::FileEngine::FileItemPtr> breadcrumbClicks;

    Q_INVOKABLE void OnFileItemClicked(QObject *sender, const QVariant &parameter);
    Q_INVOKABLE void OnBreadcrumbClicked(QObject *sender, const QVariant &parameter);

Q_SIGNALS:
    void currentItemChanged();
    void multipleSelectionChanged();

private:
    QUuid m_uid = QUuid::createUuid();
    int m_type;
    Corvane::LIB::FileEngine::FileItemPtr m_current;
    Corvane::LIB::FileEngine::ObservableFileListing m_breadcrumb, m_listing, m_selected;
    bool m_multiple = false;
    Corvane::GUI::MenuCommand m_paste;
};

} // namespace Testing
