#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

namespace Platform {

// The error kinds the library raises. Every error carries its message as text; completeText() is the
// "Kind: message" form that wrapping messages embed.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    ~Exception() override = default;

    const QString &message() const noexcept { return m_message; }
    virtual QString kindName() const { return QStringLiteral("Exception"); }
    QString completeText() const { return kindName() + QStringLiteral(": ") + m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

#define OSTREL_ERROR_KIND(Name, Base)                                                                  \
    class Name : public Base {                                                                         \
    public:                                                                                            \
        using Base::Base;                                                                              \
        QString kindName() const override { return QStringLiteral(#Name); }                            \
    };

OSTREL_ERROR_KIND(FormatException, Exception)
OSTREL_ERROR_KIND(InvalidOperationException, Exception)
OSTREL_ERROR_KIND(ObjectDisposedException, InvalidOperationException)
OSTREL_ERROR_KIND(ArgumentException, Exception)
OSTREL_ERROR_KIND(ArgumentOutOfRangeException, ArgumentException)
OSTREL_ERROR_KIND(NullReferenceException, Exception)
OSTREL_ERROR_KIND(NotImplementedException, Exception)
OSTREL_ERROR_KIND(PlatformNotSupportedException, Exception)
OSTREL_ERROR_KIND(OperationCanceledException, Exception)
// An I/O failure of the platform (socket, file); its message holds the system's text.
OSTREL_ERROR_KIND(IOException, Exception)

#undef OSTREL_ERROR_KIND

// An argument-null error carries its text as the parameter name.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const QString &paramName)
        : ArgumentException(QStringLiteral("Value cannot be null. (Parameter '%1')").arg(paramName)),
          m_paramName(paramName) {}
    QString kindName() const override { return QStringLiteral("ArgumentNullException"); }
    const QString &paramName() const noexcept { return m_paramName; }

private:
    QString m_paramName;
};

// Runs f and swallows any error: for destructors and for what the event loop or a signal runs,
// where nothing may be thrown.
template <typename F>
void swallow(F &&f) noexcept {
    try {
        f();
    } catch (...) {
    }
}

} // namespace Platform
