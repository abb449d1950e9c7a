/*
 * Keeps typed settings in one SQLite connection with its statements prepared at opening.
 * openOrRecover tries the file, then a fresh file after moving the old one aside, then memory.
 * Reads and writes go through withStatement, which holds the lock and hands a prepared statement
 * to a lambda that binds and steps it. The helpers report failure by throwing SqliteError;
 * withStatement catches it and either replaces a corrupt database and retries, or throws an
 * IOException. A value is stored as a kind number beside its data, and decode checks the two
 * against each other.
 */
#include "Platform/LocalSettingsStore.h"

#include "Platform/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <cstdio>

namespace Platform {

namespace {

constexpr int SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 5000;

// These numbers are stored in the kind column, so changing one would make existing rows decode as
// another kind or as no value.
enum Kind : int { KIND_TEXT = 1, KIND_BOOL = 2, KIND_INT32 = 3, KIND_UINT32 = 4, KIND_COMPOSITE = 5 };
// Part of the primary key: it keeps the root apart from a child whose name is empty, as both bind
// a zero-length container.
enum Scope : int { SCOPE_ROOT = 0, SCOPE_NAMED = 1 };

// Indexed by the Statement enum, so both must keep the same order; entry 1, the select, is
// VALUE_SELECT.
const char *const STATEMENT_SQL[] = {
    "INSERT OR IGNORE INTO containers(name) VALUES(?1)",
    "SELECT kind, data FROM settings WHERE scope = ?1 AND container = ?2 AND key = ?3",
    "INSERT OR REPLACE INTO settings(scope, container, key, kind, data) VALUES(?1, ?2, ?3, ?4, ?5)",
    "DELETE FROM settings WHERE scope = ?1 AND container = ?2 AND key = ?3",
};

// An SQLite failure inside one statement use; turned into an IOException for the caller.
struct SqliteError {
    int code;
};

void check(int rc) {
    if (rc != SQLITE_OK)
        throw SqliteError{rc};
}

// Unlike check, this accepts two results: SQLITE_ROW for a row to read and SQLITE_DONE for a
// finished statement.
int step(sqlite3_stmt *st) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw SqliteError{rc};
    return rc;
}

// Texts go in as their UTF-16 code units, so nothing is lost to an encoding and equality is ordinal.
void bindText(sqlite3_stmt *st, int index, const QString &text) {
    const int bytes = int(text.size() * qsizetype(sizeof(char16_t)));
    // A null pointer given to sqlite3_bind_blob would bind NULL, which the NOT NULL key columns
    // refuse, so empty text is bound as a zero-length blob.
    if (bytes == 0)
        check(sqlite3_bind_zeroblob(st, index, 0));
    else
        check(sqlite3_bind_blob(st, index, text.constData(), bytes, SQLITE_TRANSIENT));
}

void bindAddress(sqlite3_stmt *st, const std::optional<QString> &container, const QString &key) {
    check(sqlite3_bind_int(st, 1, container ? SCOPE_NAMED : SCOPE_ROOT));
    bindText(st, 2, container.value_or(QString()));
    bindText(st, 3, key);
}

QByteArray columnBytes(sqlite3_stmt *st, int column) {
    const void *data = sqlite3_column_blob(st, column);
    const int size = sqlite3_column_bytes(st, column);
    // Copied because the column's memory belongs to SQLite and goes away with the next step or
    // reset.
    return size > 0 && data ? QByteArray(static_cast<const char *>(data), size) : QByteArray();
}

std::optional<QString> textFromBytes(const QByteArray &bytes) {
    // Code units take two bytes: 6 bytes give 3 units, while 5 cannot be text and give no value.
    if (bytes.size() % qsizetype(sizeof(char16_t)) != 0)
        return std::nullopt;
    QString text(bytes.size() / qsizetype(sizeof(char16_t)), Qt::Uninitialized);
    if (!bytes.isEmpty())
        memcpy(text.data(), bytes.constData(), size_t(bytes.size()));
    return text;
}

// A stored row of a kind this program does not know, or with data not of that kind, is no value.
std::optional<SettingValue> decode(sqlite3_stmt *st) {
    const int kind = sqlite3_column_int(st, 0);
    // Taken before the value is read, since SQLite's type answer is no longer defined after a
    // column conversion.
    const int type = sqlite3_column_type(st, 1);
    switch (kind) {
    case KIND_TEXT:
        if (type != SQLITE_BLOB)
            return std::nullopt;
        if (auto text = textFromBytes(columnBytes(st, 1)))
            return SettingValue(*text);
        return std::nullopt;
    case KIND_BOOL:
        if (type != SQLITE_INTEGER)
            return std::nullopt;
        return SettingValue(sqlite3_column_int64(st, 1) != 0);
    case KIND_INT32: {
        const sqlite3_int64 v = sqlite3_column_int64(st, 1);
        // Tested at 64 bits before narrowing, so a stored 2147483648 gives no value instead of
        // wrapping to a negative number.
        if (type != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX)
            return std::nullopt;
        return SettingValue(qint32(v));
    }
    case KIND_UINT32: {
        const sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (type != SQLITE_INTEGER || v < 0 || v > sqlite3_int64(UINT32_MAX))
            return std::nullopt;
        return SettingValue(quint32(v));
    }
    case KIND_COMPOSITE:
        if (type != SQLITE_BLOB)
            return std::nullopt;
        if (auto composite = CompositeValue::fromBytes(columnBytes(st, 1)))
            return SettingValue(*composite);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void bindValue(sqlite3_stmt *st, int kindIndex, int dataIndex, const SettingValue &value) {
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                check(sqlite3_bind_int(st, kindIndex, KIND_TEXT));
                bindText(st, dataIndex, v);
            } else if constexpr (std::is_same_v<T, bool>) {
                check(sqlite3_bind_int(st, kindIndex, KIND_BOOL));
                check(sqlite3_bind_int(st, dataIndex, v ? 1 : 0));
            } else if constexpr (std::is_same_v<T, qint32>) {
                check(sqlite3_bind_int(st, kindIndex, KIND_INT32));
                check(sqlite3_bind_int64(st, dataIndex, v));
            } else if constexpr (std::is_same_v<T, quint32>) {
                check(sqlite3_bind_int(st, kindIndex, KIND_UINT32));
                // Bound at 64 bits so that 4294967295 stays positive; as a 32-bit int it would be
                // stored as -1, which decode rejects.
                check(sqlite3_bind_int64(st, dataIndex, sqlite3_int64(v)));
            } else {
                check(sqlite3_bind_int(st, kindIndex, KIND_COMPOSITE));
                const QByteArray bytes = v.toBytes();
                // SQLITE_TRANSIENT makes SQLite take its own copy, needed because bytes is gone
                // before the statement is stepped.
                check(sqlite3_bind_blob(st, dataIndex, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
            }
        },
        value);
}

bool isCorruption(int rc) {
    // The low byte of an extended result code is its primary code: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures that say nothing about the file itself: the file is left alone and this run goes on in memory.
bool isTransient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_FULL || primary == SQLITE_INTERRUPT;
}

bool execute(sqlite3 *db, const char *sql, int *rc) {
    *rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return *rc == SQLITE_OK;
}

// The single-row text answer of a pragma, or nothing on failure.
std::optional<QByteArray> pragmaText(sqlite3 *db, const char *sql, int *rc) {
    sqlite3_stmt *st = nullptr;
    *rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (*rc != SQLITE_OK)
        return std::nullopt;
    std::optional<QByteArray> answer;
    const int stepped = sqlite3_step(st);
    if (stepped == SQLITE_ROW)
        answer = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    else if (stepped != SQLITE_DONE)
        *rc = stepped;
    sqlite3_finalize(st);
    return answer;
}

} // namespace

LocalSettingsStore::LocalSettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

LocalSettingsStore::~LocalSettingsStore() { closeDatabase(); }

QString LocalSettingsStore::defaultFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/local-settings.sqlite");
}

std::shared_ptr<LocalSettingsStore> LocalSettingsStore::current() {
    // Initialised once, even when threads race to the first call; later calls share the same
    // store.
    static const std::shared_ptr<LocalSettingsStore> store = open(defaultFilePath());
    return store;
}

std::shared_ptr<LocalSettingsStore> LocalSettingsStore::open(const QString &filePath) {
    std::shared_ptr<LocalSettingsStore> store(new LocalSettingsStore(filePath));
    QMutexLocker lock(&store->m_mutex);
    store->openOrRecover();
    return store;
}

void LocalSettingsStore::openOrRecover() {
    m_inMemory = false;
    if (!m_filePath.isEmpty()) {
        // SQLite creates a missing file but not the folders above it.
        QDir().mkpath(QFileInfo(m_filePath).absolutePath());
        const int rc = tryOpen(m_filePath);
        if (rc == SQLITE_OK)
            return;
        // A busy or locked file stays where it is and the run falls through to memory. After a
        // move the path is free, so the second tryOpen creates an empty database.
        if (!isTransient(rc) && moveAside() && tryOpen(m_filePath) == SQLITE_OK)
            return;
    }
    m_inMemory = true;
    if (tryOpen(QStringLiteral(":memory:")) != SQLITE_OK)
        closeDatabase(); // every later call then reports an I/O error instead of crashing
}

int LocalSettingsStore::tryOpen(const QString &path) {
    // Recovery calls this on a store that may still be open, so the old statements and connection
    // are released before m_db is overwritten.
    closeDatabase();
    const QByteArray name = path == QStringLiteral(":memory:") ? path.toUtf8() : QFile::encodeName(path);
    int rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    const auto failed = [&](int code) {
        closeDatabase();
        return code == SQLITE_OK ? SQLITE_CORRUPT : code;
    };
    if (rc != SQLITE_OK)
        return failed(rc);
    // A file we may only read cannot keep a write durable.
    if (sqlite3_db_readonly(m_db, "main") == 1)
        return failed(SQLITE_READONLY);
    sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MS);

    // Reading the version is the first touch of the file: a file that is no database fails here.
    const std::optional<QByteArray> version = pragmaText(m_db, "PRAGMA user_version", &rc);
    if (!version)
        return failed(rc);
    // A new file reports 0 and passes, as does 1. A 2 is refused as SQLITE_NOTADB, which makes
    // openOrRecover move the file aside.
    const int found = version->toInt();
    if (found != 0 && found != SCHEMA_VERSION)
        return failed(SQLITE_NOTADB);
    const std::optional<QByteArray> integrity = pragmaText(m_db, "PRAGMA quick_check", &rc);
    // quick_check answers with the single row "ok" or with rows describing problems, so the first
    // row is enough to decide.
    if (!integrity || *integrity != "ok")
        return failed(rc == SQLITE_OK ? SQLITE_CORRUPT : rc);
    // WAL with a full sync: a commit is on disk before the write returns.
    if (!pragmaText(m_db, "PRAGMA journal_mode=WAL", &rc) && rc != SQLITE_OK)
        return failed(rc);
    // sqlite3_exec stops at the first error, so the version at the end of the script is set only
    // once both tables exist.
    if (!execute(m_db, "PRAGMA synchronous=FULL", &rc) ||
        !execute(m_db,
                 "CREATE TABLE IF NOT EXISTS containers(name BLOB PRIMARY KEY NOT NULL) WITHOUT ROWID;"
                 "CREATE TABLE IF NOT EXISTS settings(scope INTEGER NOT NULL, container BLOB NOT NULL,"
                 " key BLOB NOT NULL, kind INTEGER NOT NULL, data, PRIMARY KEY(scope, container, key)) WITHOUT ROWID;"
                 "PRAGMA user_version=1",
                 &rc))
        return failed(rc);
    // A foreign database with tables of these names but other columns fails to prepare.
    for (int i = 0; i < STATEMENT_COUNT; ++i) {
        rc = sqlite3_prepare_v3(m_db, STATEMENT_SQL[i], -1, SQLITE_PREPARE_PERSISTENT, &m_statements[i], nullptr);
        if (rc != SQLITE_OK)
            return failed(rc == SQLITE_ERROR ? SQLITE_NOTADB : rc);
    }
    return SQLITE_OK;
}

void LocalSettingsStore::closeDatabase() {
    // Statements go before the connection they belong to. Finalizing null does nothing, so this
    // also works after a partly failed open or a second call, and the nulls tell withStatement
    // that no database is available.
    for (sqlite3_stmt *&st : m_statements) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool LocalSettingsStore::moveAside() {
    // The connection has to let go of the files before they are renamed.
    closeDatabase();
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString target = m_filePath + QStringLiteral(".corrupt-") + stamp;
    // When the name is taken, "-1", "-2" and so on are appended until a free one is found.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = m_filePath + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    // The journal files go with the file they belong to, so the fresh file never replays them.
    bool moved = true;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString from = m_filePath + QLatin1String(suffix);
        // exists() follows links, so a dangling link is caught by the second test. The rename
        // stands before "&& moved" so that one failure does not keep the remaining files from
        // being tried.
        if (QFileInfo(from).exists() || QFileInfo(from).isSymLink())
            moved = std::rename(QFile::encodeName(from).constData(),
                                QFile::encodeName(target + QLatin1String(suffix)).constData()) == 0 &&
                    moved;
    }
    return moved;
}

template <typename F>
auto LocalSettingsStore::withStatement(Statement which, F &&use) -> decltype(use(static_cast<sqlite3_stmt *>(nullptr))) {
    QMutexLocker lock(&m_mutex);
    // The use may run twice, so it must bind everything again from its captures. A second failure,
    // corrupt or not, ends in the IOException.
    for (int attempt = 0;; ++attempt) {
        // Fetched anew on each attempt, because recovery finalizes the old statements and prepares
        // others.
        sqlite3_stmt *st = m_statements[which];
        if (!st)
            throw IOException(QStringLiteral("LocalSettingsStore - The settings database is not available."));
        try {
            // The result must hold its own data, since the reset that follows invalidates column
            // pointers.
            auto result = use(st);
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            return result;
        } catch (const SqliteError &error) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (attempt == 0 && isCorruption(error.code) && !m_inMemory) {
                // When the file cannot be moved or replaced, openOrRecover runs the whole sequence
                // again and may settle for memory. The retry then meets an empty store, so a read
                // gives no value and a write is kept in the new one.
                if (!moveAside() || tryOpen(m_filePath) != SQLITE_OK)
                    openOrRecover();
                continue;
            }
            throw IOException(QStringLiteral("LocalSettingsStore - %1 (%2)")
                                  .arg(QString::fromUtf8(sqlite3_errstr(error.code)))
                                  .arg(error.code));
        }
    }
}

// Recording a known name changes nothing. write does not consult this table; it addresses the
// container by its text alone.
void LocalSettingsStore::createContainer(const QString &name) {
    withStatement(CONTAINER_INSERT, [&](sqlite3_stmt *st) {
        bindText(st, 1, name);
        return step(st);
    });
}

bool LocalSettingsStore::contains(const std::optional<QString> &container, const QString &key) {
    // Goes through decode, so a row that cannot be decoded counts as missing, just as it does for
    // read.
    return read(container, key).has_value();
}

std::optional<SettingValue> LocalSettingsStore::read(const std::optional<QString> &container, const QString &key) {
    return withStatement(VALUE_SELECT, [&](sqlite3_stmt *st) -> std::optional<SettingValue> {
        bindAddress(st, container, key);
        if (step(st) != SQLITE_ROW)
            return std::nullopt;
        return decode(st);
    });
}

void LocalSettingsStore::write(const std::optional<QString> &container, const QString &key, const SettingValue &value) {
    withStatement(VALUE_UPSERT, [&](sqlite3_stmt *st) {
        bindAddress(st, container, key);
        // Parameters 4 and 5 follow the three that bindAddress fills.
        bindValue(st, 4, 5, value);
        return step(st);
    });
}

bool LocalSettingsStore::remove(const std::optional<QString> &container, const QString &key) {
    return withStatement(VALUE_DELETE, [&](sqlite3_stmt *st) {
        bindAddress(st, container, key);
        step(st);
        // The count belongs to the connection's latest change, so it is read while withStatement
        // still holds the lock. A delete that matches no row gives 0.
        return sqlite3_changes(m_db) > 0;
    });
}

} // namespace Platform
