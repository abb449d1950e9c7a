#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace Corvane::GUI {

class DisplayInformation;
class Frame;
namespace Xtra {
class Theme;
}
namespace Components {
class QuickDialogPresenter;
class QuickFolderPicker;
} // namespace Components

// The program's window and the ground every page stands on: the Universal style, the icon font, the
// QML engine that every markup is created in (with `Theme` and `Strings`), the root frame over the
// window's StackView, the dialog presenter of the dialog queue, the folder picker, and the back
// requests. Escape, the back key, Alt+Left, the mouse's back button and the window's back button all
// make one back request: while a dialog is open it closes that dialog as its cancel and goes no
// further; otherwise it is raised as Platform::SystemNavigation's BackRequested. The window is created
// hidden; the caller shows it.
class Shell : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool BackButtonVisible READ BackButtonVisible NOTIFY backButtonVisibleChanged)
    Q_PROPERTY(QString Title READ Title WRITE setTitle NOTIFY titleChanged)
public:
    // mobile: the phone family (touch targets, the window's first size). Needs a QGuiApplication.
    explicit Shell(bool mobile, QObject *parent = nullptr);
    ~Shell() override;

    // Sets the Universal style; called by the constructor, and by programs that create another QML
    // engine before the shell's.
    static void UseStyle();

    QQmlEngine *Engine() const { return m_engine.get(); }
    // Null when the window's markup failed to load.
    QQuickWindow *Window() const { return m_window; }
    GUI::Frame *RootFrame() const { return m_frame.get(); }
    Xtra::Theme *Theme() const { return m_theme; }
    // The window's orientation; null when the window failed to load.
    GUI::DisplayInformation *Display() const { return m_display; }
    Components::QuickDialogPresenter *Presenter() const { return m_presenter.get(); }
    // The folder dialog the operations ask for a folder to add.
    Components::QuickFolderPicker *FolderPicker() const { return m_folderPicker.get(); }

    bool BackButtonVisible() const;
    QString Title() const { return m_title; }
    void setTitle(const QString &value);

    // One back request; true when it was used (a dialog closed, or a subscriber handled it).
    bool RequestBack();
    Q_INVOKABLE void BackButton_Click() { RequestBack(); }

Q_SIGNALS:
    void backButtonVisibleChanged();
    void titleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<QQmlEngine> m_engine;
    Xtra::Theme *m_theme = nullptr;
    QQuickWindow *m_window = nullptr;
    GUI::DisplayInformation *m_display = nullptr;
    std::unique_ptr<GUI::Frame> m_frame;
    std::unique_ptr<Components::QuickDialogPresenter> m_presenter;
    std::unique_ptr<Components::QuickFolderPicker> m_folderPicker;
    QString m_title;
};

} // namespace Corvane::GUI
