#include <QtTest>

#include "Platform/CancellationToken.h"
#include "Platform/Errors.h"

using namespace Platform;

class ErrorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completeTextNamesTheKind() {
        QCOMPARE(FormatException(QStringLiteral("bad")).completeText(), QStringLiteral("FormatException: bad"));
        QCOMPARE(Exception(QStringLiteral("x")).completeText(), QStringLiteral("Exception: x"));
        ArgumentNullException e(QStringLiteral("buffer is null."));
        QCOMPARE(e.paramName(), QStringLiteral("buffer is null."));
        QVERIFY(e.completeText().startsWith(QStringLiteral("ArgumentNullException: ")));
        // Kinds are caught through their bases.
        try {
            throw ObjectDisposedException(QStringLiteral("gone"));
        } catch (const InvalidOperationException &caught) {
            QCOMPARE(caught.kindName(), QStringLiteral("ObjectDisposedException"));
        }
    }

    void cancellation() {
        CancellationToken none;
        QVERIFY(!none.IsCancellationRequested());
        none.ThrowIfCancellationRequested();
        CancellationTokenSource source;
        CancellationToken token = source.Token();
        QVERIFY(!token.IsCancellationRequested());
        source.Cancel();
        QVERIFY(token.IsCancellationRequested());
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, token.ThrowIfCancellationRequested());
    }
};

QTEST_GUILESS_MAIN(ErrorsTest)
#include "Errors_test.moc"
