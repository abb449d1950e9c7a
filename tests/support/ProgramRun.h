#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestSupport {

// What a program run by a test gave back: its exit code (-1 when it did not finish) and its
// standard output and error together.
struct ProgramRun {
    int code = -1;
    QString out;
};

// Runs program with HOME set to home, feeding input to its standard input; waits up to 30 seconds.
ProgramRun runProgram(const QString &program, const QStringList &args, const QString &home,
                      const QByteArray &input = {});

} // namespace TestSupport
