#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

namespace TestSupport {

// What a program run by a test gave back: its exit code (-1 when it did not finish) and its
// standard output and error together.
struct ProgramRun {
    int code = -1;
    QString out;
};

// Runs program with HOME set to home, feeding input to its standard input; waits up to 30 seconds.
// env: variables to set (or, with an empty value, to remove) beside HOME.
ProgramRun runProgram(const QString &program, const QStringList &args, const QString &home,
                      const QByteArray &input = {}, const QProcessEnvironment &env = {});

// A program started by a test that keeps running while the test talks to it: its output is
// collected as it comes, it can be sent signals, and it is killed if it is still running when this
// goes.
class StartedProgram {
public:
    StartedProgram(const QString &program, const QStringList &args, const QString &home,
                   const QProcessEnvironment &env = {});
    ~StartedProgram();
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Everything the program wrote so far, standard output and error together.
    QString output();
    // Waits until the output holds text count times; false at the timeout or when the program ended first.
    bool waitForOutput(const QString &text, int count = 1, int timeoutMs = 30000);
    void signal(int signal);
    // Waits for the program to end.
    ProgramRun finish(int timeoutMs = 30000);

private:
    QProcess m_process;
    QString m_out;
};

} // namespace TestSupport
