/*
 * Supplies the window sizes for data-driven page tests and builds picture paths from a folder
 * named in the environment.
 */
#include "support/Screenshots.h"

#include "GUI/Xtra/Sys.h"

#include <QTest>

namespace Testing {

// To be called from a test's data function, since QTest adds the rows there; the test fetches the
// column as a QSize.
void addScreenshotRows() {
    QTest::addColumn<QSize>("size");
    if (Corvane::GUI::Xtra::Sys::IsMobile()) {
        QTest::newRow("phone portrait") << QSize(360, 640);
        QTest::newRow("phone landscape") << QSize(640, 360);
    } else {
        QTest::newRow("desktop") << QSize(1280, 800);
    }
}

QString screenshotFolder() { return qEnvironmentVariable("OSTREL_SCREENSHOTS"); }

QString screenshotPath(const QString &name, QSize size) {
    const QString folder = screenshotFolder();
    // Without this check an empty folder would give a path in the root directory.
    if (folder.isEmpty())
        return QString();
    return QStringLiteral("%1/pages-%2-%3x%4.png").arg(folder, name).arg(size.width()).arg(size.height());
}

} // namespace Testing
