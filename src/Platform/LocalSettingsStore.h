#pragma once

#include "Platform/CompositeValue.h"

#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

// The database behind the local settings: one SQLite file, one connection, every call serialised by
// one lock so that the UI thread and operation threads may use it at once. Each write is its own
// transaction, committed with a full sync before the call returns.
//
// A file that is not a readable settings database (corrupt, foreign, a folder in its place) is moved
// aside as "<file>.corrupt-<time>" and a fresh store started; when not even a fresh file can be made,
// the store lives in memory for this run rather than failing.
//
// Keys, container names and texts are stored as their UTF-16 code units, so any text (lone surrogates,
// U+FFFF, "/") reads back exactly and compares ordinally.
class LocalSettingsStore {
public:
    // The application's store, in QStandardPaths::AppLocalDataLocation, opened on first use.
    static std::shared_ptr<LocalSettingsStore> current();
    // A store on the given file (created when missing).
    static std::shared_ptr<LocalSettingsStore> open(const QString &filePath);

    ~LocalSettingsStore();
    LocalSettingsStore(const LocalSettingsStore &) = delete;
    LocalSettingsStore &operator=(const LocalSettingsStore &) = delete;

    static QString defaultFilePath();

    // Records the named child container of the root, when it is not yet there.
    void createContainer(const QString &name);

    // A container is named by its text, or is the root when absent. Values are addressed by container
    // name rather than by a row id, so that handles stay valid when a corrupt file is replaced.
    bool contains(const std::optional<QString> &container, const QString &key);
    std::optional<SettingValue> read(const std::optional<QString> &container, const QString &key);
    void write(const std::optional<QString> &container, const QString &key, const SettingValue &value);
    bool remove(const std::optional<QString> &container, const QString &key);

    QString filePath() const { return m_filePath; }
    // True when the file could not be used and this run keeps its settings in memory only.
    bool inMemory() const { return m_inMemory; }

private:
    explicit LocalSettingsStore(QString filePath);

    enum Statement { CONTAINER_INSERT, VALUE_SELECT, VALUE_UPSERT, VALUE_DELETE, STATEMENT_COUNT };

    void openOrRecover();
    // SQLITE_OK, or the result code that made the file unusable.
    int tryOpen(const QString &path);
    void closeDatabase();
    bool moveAside();
    // Runs one use of a prepared statement under the lock; a database found corrupt on the way is
    // replaced once and the use retried.
    template <typename F>
    auto withStatement(Statement which, F &&use) -> decltype(use(static_cast<sqlite3_stmt *>(nullptr)));

    QMutex m_mutex;
    QString m_filePath;
    bool m_inMemory = false;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statements[STATEMENT_COUNT] = {};
};

} // namespace Platform
