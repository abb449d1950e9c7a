#include "support/ProgramRun.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace TestSupport {

ProgramRun runProgram(const QString &program, const QStringList &args, const QString &home, const QByteArray &input) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.write(input);
    process.closeWriteChannel();
    ProgramRun result;
    if (process.waitForFinished(30000))
        result.code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return result;
}

} // namespace TestSupport
