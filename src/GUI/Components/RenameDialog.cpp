/*
 * Lets the user edit a list of names, with the OK button tied to the validity of all of them. The
 * edits go through m_model straight into the entries, and its namesChanged signal brings the
 * button up to date. The focus handlers called from the markup place the caret and choose the
 * initial selection.
 */
#include "GUI/Components/RenameDialog.h"

#include "GUI/Xtra/Utility.h"
#include "Platform/Resources.h"

#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace Corvane::GUI::Components {

namespace {

// The class every text box of the markup derives from (TextField's own class has no public header).
constexpr const char *TEXT_BOX = "QQuickTextInput";

} // namespace

RenameDialog::RenameDialog(FileItemRenameList rename_list, QObject *parent)
    : ContentDialog(parent), m_model(std::move(rename_list)) {
    // The model is a member of this object, so the QML engine must never take ownership and delete
    // it.
    QQmlEngine::setObjectOwnership(&m_model, QQmlEngine::CppOwnership);
    setTitle(Platform::Resources::getString(QStringLiteral("RenameDialog/Title")));
    setPrimaryButtonText(Platform::Resources::getString(QStringLiteral("RenameDialog/PrimaryButtonText")));
    setSecondaryButtonText(Platform::Resources::getString(QStringLiteral("RenameDialog/SecondaryButtonText")));
    // Settled before the markup is loaded, since WarnMessage is a CONSTANT property and sends no
    // change signal. One virtual name is enough.
    for (const auto &entry : m_model.Entries()) {
        if (entry && entry->IsVirtualName()) {
            warnmessage = true;
            break;
        }
    }
    // The signal comes only with an edit, so the state for the names as given is set here.
    setPrimaryButtonEnabled(m_model.AllNamesAcceptable());
    connect(&m_model, &RenameListModel::namesChanged, this,
            [this] { setPrimaryButtonEnabled(m_model.AllNamesAcceptable()); });
    InitializeComponent();
}

QCoro::Task<bool> RenameDialog::InputAsync(FileItemRenameList rename_list) {
    auto dialog = std::make_unique<RenameDialog>(std::move(rename_list));
    const ContentDialogResult result = co_await dialog->ShowAsync();
    // The typed names are already in the entries, written by the model's setData during editing;
    // the result only tells whether they were accepted.
    co_return result == ContentDialogResult::Primary;
}

QQuickItem *RenameDialog::textBoxAt(int index) const {
    auto *list = FindName<QQuickItem>(QStringLiteral("ListRoot"));
    if (!list)
        return nullptr;
    QQuickItem *container = nullptr;
    // A ListView creates items only around its visible part, so container can stay null for a row
    // that is scrolled away.
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, container), Q_ARG(int, index));
    return Xtra::Utility::FindChild(container, TEXT_BOX);
}

void RenameDialog::ListRoot_GotFocus() {
    if (!first_time)
        return;
    // Cleared before the focus moves, so a focus change caused by that move cannot enter here
    // again; later visits to the list leave the caret alone.
    first_time = false;
    if (QQuickItem *box = textBoxAt(0))
        box->forceActiveFocus(Qt::OtherFocusReason);
}

void RenameDialog::ListView_ItemClick(int index) {
    if (QQuickItem *box = textBoxAt(index))
        box->forceActiveFocus(Qt::OtherFocusReason);
}

void RenameDialog::TextBox_GotFocus(QObject *sender, int index) {
    const FileItemRename *entry = m_model.EntryAt(index);
    if (!sender || !sender->inherits(TEXT_BOX) || !entry)
        return;
    // A folder's whole name is selected; a file's name without its last extension.
    const qsizetype dot = entry->Item() && entry->Item()->IsPath() ? -1 : entry->Name().lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        QMetaObject::invokeMethod(sender, "selectAll");
    else
        QMetaObject::invokeMethod(sender, "select", Q_ARG(int, 0), Q_ARG(int, int(dot)));
}

} // namespace Corvane::GUI::Components
