#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace Testing {

// Sets an environment variable while it lives, then puts back exactly what was there before: the old
// value, or no variable at all when there was none (the program tells an empty variable from a
// missing one).
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name)) m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (m_old)
            qputenv(m_name.constData(), *m_old);
        else
            qunsetenv(m_name.constData());
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    QByteArray m_name;
    std::optional<QByteArray> m_old;
};

} // namespace Testing
