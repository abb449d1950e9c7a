/*
 * Runs programs as child processes for tests, either in one call that waits for the end or as an
 * object the test talks to while the program runs. Both ways build the child's environment with
 * the same helper. The long-running form gathers output in one growing string, which the waiting
 * and finishing methods read, so text seen earlier is still there at the end.
 */
#include "support/ProgramRun.h"

#include <QDeadlineTimer>

#include <csignal>

namespace TestSupport {

namespace {

// Extras are applied after HOME, so a HOME among them wins over the home argument. An empty value
// removes the variable even when the test process has it set.
QProcessEnvironment environmentFor(const QString &home, const QProcessEnvironment &extra) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    for (const QString &name : extra.keys()) {
        const QString value = extra.value(name);
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    return env;
}

} // namespace

ProgramRun runProgram(const QString &program, const QStringList &args, const QString &home, const QByteArray &input,
                      const QProcessEnvironment &env) {
    QProcess process;
    process.setProcessEnvironment(environmentFor(home, env));
    process.start(program, args);
    process.write(input);
    // Closing the channel gives the program end of input once the written bytes are delivered; a
    // program that reads to the end would otherwise wait until the timeout.
    process.closeWriteChannel();
    ProgramRun result;
    if (process.waitForFinished(30000))
        result.code = process.exitCode();
    // All standard output comes first and then all standard error, so their order in time is lost
    // here, unlike in StartedProgram, which merges the channels.
    result.out = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return result;
}

StartedProgram::StartedProgram(const QString &program, const QStringList &args, const QString &home,
                               const QProcessEnvironment &env) {
    m_process.setProcessEnvironment(environmentFor(home, env));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, args);
    m_process.waitForStarted(10000);
}

StartedProgram::~StartedProgram() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString StartedProgram::output() {
    // readAll drains the process buffer, so the text is added to m_out and repeated calls still
    // return everything.
    m_out += QString::fromUtf8(m_process.readAll());
    return m_out;
}

bool StartedProgram::waitForOutput(const QString &text, int count, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (output().count(text) < count) {
        // The output is read once more before giving up, because the last text can arrive between
        // the count and this check.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return output().count(text) >= count;
        m_process.waitForReadyRead(50);
    }
    return true;
}

void StartedProgram::signal(int signal) {
    // A process that is not running has id 0, and kill with 0 would signal the test's own process
    // group.
    if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), signal);
}

ProgramRun StartedProgram::finish(int timeoutMs) {
    ProgramRun result;
    // waitForFinished returns false for a process that has already ended, so the state is tested
    // first. A timeout or a crash gives -1.
    if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs))
        result.code = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    result.out = output();
    return result;
}

} // namespace TestSupport
