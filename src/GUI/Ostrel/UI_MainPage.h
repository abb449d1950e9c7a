#pragma once

#include "GUI/DisplayInformation.h"
#include "GUI/Page.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

namespace Platform {
struct BackRequestedEventArgs;
}

namespace Corvane::GUI {
class MenuCommandDrop;
namespace Controls {
class MainPivot;
}
} // namespace Corvane::GUI

namespace Corvane::GUI::Ostrel {

class VM_Ambient;
class VM_Manager;
class VM_Workspace;

// The page the user works on: the hamburger pane with the ambients and the four pane buttons, and the
// panes of the selected ambient, one at a time in a pivot ("SingleManager") or side by side
// ("DoubleManager"). Each pane shows its breadcrumb, its file view, the connect button, the view
// settings and an action bar whose buttons also take items dragged out of the pane's own view.
//
// The page keeps a small UI state in the local settings under the names of its elements, chooses one
// or two panes from the window's orientation and the settings, opens the tutorial on first use, turns
// the phone's back key into a step up, a disconnect or the close question, and serves the drags and
// selection switches of the file views. The markup binds the view models and forwards its events here.
class UI_MainPage : public Page {
    Q_OBJECT
    Q_MOC_INCLUDE("GUI/Ostrel/VM_Ambient.h")
    Q_MOC_INCLUDE("GUI/Ostrel/VM_Workspace.h")
    Q_PROPERTY(Corvane::GUI::Ostrel::VM_Workspace *Workspace READ Workspace CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::VM_Ambient *SelectedAmbient READ SelectedAmbient NOTIFY selectedAmbientChanged)
    Q_PROPERTY(QString VisualState READ VisualState NOTIFY visualStateChanged)
    // The layout's settings: the width of the open hamburger pane, and whether the panes show a
    // button for multiple selection.
    Q_PROPERTY(double PaneLength READ PaneLength NOTIFY layoutSettingsChanged)
    Q_PROPERTY(bool MultiSelectButton READ MultiSelectButton NOTIFY layoutSettingsChanged)
public:
    static const QColor OK_DRAGENTER_COLOR;
    static const QColor OK_DRAGENTER_BRUSH;
    static const QColor NO_DRAGENTER_BRUSH;

    // The local-settings keys. The three UI-state keys are the names of their elements.
    static inline const QString FIRST_TUTORIAL = QStringLiteral("first-tutorial");
    static inline const QString BTN_HAMBURGER = QStringLiteral("BtnHamburger");
    static inline const QString LST_AMBIENT = QStringLiteral("LstAmbient");
    static inline const QString SINGLE_VIEW = QStringLiteral("SingleView");
    static inline const QString DOUBLE_MANAGER = QStringLiteral("DoubleManager");
    static inline const QString SINGLE_MANAGER = QStringLiteral("SingleManager");

    UI_MainPage();
    ~UI_MainPage() override;

    VM_Workspace *Workspace() const;
    VM_Ambient *SelectedAmbient() const { return m_ambient; }
    QString VisualState() const { return m_state; }
    double PaneLength() const;
    bool MultiSelectButton() const;

    // Writes the hamburger's state, the ambient index and the pivot index.
    void saveUISettings();
    // Reads them back: the indexes are applied later (Page_Loaded, the pivot's next selection change).
    void loadUISettings();

    // Chooses one or two panes for the sender's orientation: the setting for that orientation when it
    // is enabled or disabled; left to automatic, two panes when the page is at least as wide as the
    // dual-pane threshold of the settings.
    void Page_OrientationChanged(Corvane::GUI::DisplayInformation *sender, const QVariant &args);
    // Phones: a step up one folder, the disconnect question of a connected Bluetooth pane at its root,
    // or the close question.
    QCoro::Task<> OnBackRequested(QObject *sender, Platform::BackRequestedEventArgs *e);

    // The markup's events.
    Q_INVOKABLE void LstAmbient_SelectionChanged();
    Q_INVOKABLE void SingleView_SelectionChanged();
    Q_INVOKABLE void BtnConnect_Click(QObject *pane);
    Q_INVOKABLE void BtnAmbientAdd_Click();
    Q_INVOKABLE void BtnAmbientDel_Click();
    Q_INVOKABLE void BtnAmbientSettings_Click();
    Q_INVOKABLE void BtnAmbientTutorial_Click();
    // sender: a file view (FileListView or FileGridView) whose data context is its pane.
    // A hold began on item (a file item): in standard selection, multiple selection with that item.
    Q_INVOKABLE void FileView_Holding(QObject *sender, const QVariant &item);
    Q_INVOKABLE void FileView_RightTapped(QObject *sender);
    // A drag of items out of the view starts: e (DragItemsStartingEventArgs) names the items and is
    // given the payload's key to carry.
    Q_INVOKABLE void FileView_DragItemsStarting(QObject *sender, QObject *e);
    Q_INVOKABLE void FileView_DragItemsCompleted(QObject *sender);
    // sender: an action-bar button (a MenuBarButton whose data context is its pane); e: the drag's
    // arguments, accepted with the command's drop mode and caption.
    Q_INVOKABLE void ActionBarButton_DragEnter(QObject *sender, QObject *e);
    Q_INVOKABLE void ActionBarButton_DragLeave(QObject *sender, QObject *e);
    Q_INVOKABLE void ActionBarButton_Drop(QObject *sender, QObject *e);
    Q_INVOKABLE void BtnViewSettings_Click();
    // viewSettings: the flyout's pane's view settings; tag: the radio button's tag.
    Q_INVOKABLE void ViewSettingsRadioButton_Checked(QObject *viewSettings, const QVariant &tag);
    Q_INVOKABLE void ViewSettingsFlyout_Opened(QObject *viewSettings);
    // tag: whether the settings belong to the current folder (the toggle's state at closing).
    Q_INVOKABLE void ViewSettingsFlyout_Closed(QObject *viewSettings, const QVariant &tag);

    // The pivot (null without markup) and the pane it shows (null when none).
    Controls::MainPivot *SingleView() const;
    VM_Manager *SingleViewPane() const;

Q_SIGNALS:
    void selectedAmbientChanged();
    void visualStateChanged();
    void layoutSettingsChanged();

protected:
    void OnNavigatedTo(const NavigationEventArgs &e) override;
    void OnNavigatedFrom(const NavigationEventArgs &e) override;

private:
    void Page_Loaded();
    void Page_Unloaded();
    QCoro::Task<> deleteAmbient();
    // The close question answered Yes: everything saved, then the program ends.
    void closeApplication();
    void GoToState(const QString &state);
    void updateVisualState();
    // The pane a file view shows; null for a sender that is no file view of a pane.
    static VM_Manager *paneOfView(QObject *sender);
    // The eligible drop command of an action-bar button; null when it takes no drop now.
    static MenuCommandDrop *dropCommand(QObject *button);

    int selected_ambient = -1;
    int selected_manager = -1;
    QPointer<VM_Ambient> m_ambient;
    QString m_state;
    bool m_backSubscribed = false;
    // The close question is waiting for its answer: another back request asks nothing new.
    bool m_asking = false;
    bool m_deleting = false;
};

} // namespace Corvane::GUI::Ostrel
