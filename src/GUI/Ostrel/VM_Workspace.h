#pragma once

#include "GUI/Ostrel/E_Manager.h"

#include <QAbstractListModel>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <optional>

namespace Corvane::GUI::Ostrel {

class VM_Ambient;
class VM_Manager;

// The user's ambients, in order: the list the window shows (a list model whose rows are the
// ambients), adding and deleting them, finding an ambient or a pane by its Guid, and keeping the list
// in "workspace.xml" in the application's local folder.
//
// The file is written whole, in one atomic step, so a failed save keeps the file as it was. A file
// that is not a well-formed workspace is moved aside ("workspace.xml.bad-<UTC time>") before anything
// can replace it, and the list is never saved before it has been loaded. UI thread only.
class VM_Workspace : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY countChanged)
public:
    static inline const QString XML_FILE = QStringLiteral("workspace.xml");
    static inline const QString TAG_ROOT = QStringLiteral("ambient-list");
    static inline const QString TAG_ITEM = QStringLiteral("ambient");
    static inline const QString TAG_NAME = QStringLiteral("name");
    static inline const QString TAG_GUID = QStringLiteral("guid");
    static inline const QString TAG_ONET = QStringLiteral("one-type");
    static inline const QString TAG_TWOT = QStringLiteral("two-type");
    static inline const QString TAG_ONEG = QStringLiteral("one-guid");
    static inline const QString TAG_TWOG = QStringLiteral("two-guid");
    // A damaged file is renamed to "workspace.xml.bad-<UTC time>".
    static inline const QString BAD_MARK = QStringLiteral("bad");

    enum Role { AmbientRole = Qt::UserRole + 1, TextRole, SelectedRole, AnyWorkingRole, AllWorkingRole };

    // The program's one workspace, made on first use on the UI thread; it lives as long as the
    // application object.
    static VM_Workspace *Instance();

    // An empty list, not loaded yet. The program uses Instance(); tests make their own.
    explicit VM_Workspace(QObject *parent = nullptr);
    ~VM_Workspace() override;

    const QList<VM_Ambient *> &Ambients() const { return list; }
    int Count() const { return int(list.size()); }
    Q_INVOKABLE Corvane::GUI::Ostrel::VM_Ambient *ambientAt(int index) const;

    // Appends an ambient whose first pane is local and whose second has the kind typeTwo.
    void AddAmbient(E_Manager typeTwo, const std::optional<QString> &name);
    // Removes the ambient: refused (false) for the last one, an index out of range, or an ambient with
    // an operation running. Its panes are emptied first and a Bluetooth connection of theirs is
    // closed without a DISCONNECT.
    Q_INVOKABLE bool DelAmbient(int index);
    bool DelAmbient(VM_Ambient *ambient);

    VM_Ambient *findAmbient(const QUuid &uid) const;
    // Any standard Guid text (braces, upper case); null for a text that is not one.
    VM_Ambient *findAmbient(const QString &uid_string) const;
    VM_Manager *findManager(const QUuid &uid) const;
    VM_Manager *findManager(const QString &uid_string) const;

    // Appends the ambients of "workspace.xml". Completes normally in every case.
    QCoro::Task<> loadAsync();
    // Writes the list to "workspace.xml". Completes normally in every case.
    QCoro::Task<> saveAsync();
    // The same steps, synchronously (the program's last save when it ends). save gives whether the
    // file was written.
    void load();
    bool save();
    // Whether the list has been loaded, so that a save will not lose what the file holds.
    bool IsLoaded() const { return loaded; }
    // The workspace file's text for the ambients as they are now.
    QString workspaceText() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void append(VM_Ambient *ambient);
    // Reads the text; false when it is not a well-formed workspace (what was read stays).
    bool parse(const QString &text);
    // Moves a damaged file out of the way; false when it could not be.
    static bool setAside(const QString &path);
    static QString filePath();

    QList<VM_Ambient *> list;
    bool loaded = false;
};

} // namespace Corvane::GUI::Ostrel
