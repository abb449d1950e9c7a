// The window's folder picker: the folder dialog over the window, the folder chosen or nothing.
#include "GUI/Components/QuickFolderPicker.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/QuickShell.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cmath>

using Corvane::GUI::Components::QuickFolderPicker;
using Platform::Storage::FolderPicker;
using Platform::Storage::StorageFolder;

namespace {

// The relative luminance of a colour and the contrast ratio of two, as accessibility guidelines measure
// them (1:1 to 21:1).
double luminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// How the text of the area stands out from it: the contrast of the colour most unlike its background
// (its most frequent colour), which is the core of the letters.
double legibility(const QImage &image, const QRect &area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            std::tie(background, most) = std::pair(it.key(), it.value());
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(it.key(), background));
    return best;
}

} // namespace

class QuickFolderPickerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    std::unique_ptr<Testing::QuickShell> ui;

    // The shell owns the picker, so this may not be called once ui has been reset.
    QuickFolderPicker *picker() { return ui->shell().FolderPicker(); }

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }
    void init() {
        ui = std::make_unique<Testing::QuickShell>(true);
        QVERIFY(ui->isShown());
    }
    void cleanup() { ui.reset(); }

    // The window's picker is the program's while the window lives.
    void installedWithTheWindow() {
        QCOMPARE(FolderPicker::Implementation(), picker());
        // Dropping the window has to withdraw the picker, or later requests would reach a
        // destroyed object.
        ui.reset();
        QCOMPARE(FolderPicker::Implementation(), nullptr);
    }

    // The dialog wears the window's style, and the folder it highlights reads well: at least the
    // contrast of 4.5:1 asked of body text.
    void looksLikeTheWindow() {
        std::optional<std::shared_ptr<StorageFolder>> result;
        auto pick = [&]() -> QCoro::Task<> { result = co_await FolderPicker::PickAsync(QStringList()); };
        pick();
        QTRY_VERIFY(picker()->OpenDialog());
        // The home's first folder, highlighted.
        QQuickItem *first = nullptr;
        QTRY_VERIFY((first = Testing::QuickShell::named(ui->window()->contentItem(), QStringLiteral("folderDialogDelegate0"))) &&
                    first->isVisible() && first->height() > 0);
        QTRY_VERIFY(first->property("highlighted").toBool());
        // Drawn by the style's own file of the row, which reads the style's colours (its attached object).
        const QString style = QStringLiteral("QQuick%1Style").arg(QQuickStyle::name());
        const QObjectList parts = first->children();
        QVERIFY(std::any_of(parts.begin(), parts.end(), [&](const QObject *part) { return part->inherits(qPrintable(style)); }));
        ui->settle();
        const QImage shot = ui->window()->grabWindow();
        const QRect row = first->mapRectToScene(QRectF(0, 0, first->width(), first->height())).toRect() & shot.rect();
        QVERIFY(!row.isEmpty());
        const double readable = legibility(shot, row);
        QVERIFY2(readable >= 4.5, qPrintable(QString::number(readable)));
        QMetaObject::invokeMethod(picker()->OpenDialog(), "reject");
        QTRY_VERIFY(result.has_value());
    }

    // Accepting gives the folder, cancelling nothing; one dialog at a time.
    void picks_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("a folder chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void picks() {
        QFETCH(bool, accept);
        const QString folder = home->makeFolder(QStringLiteral("Chosen"));
        // Two levels: an empty optional means the request is still pending, a null pointer inside
        // it means no folder was chosen.
        std::optional<std::shared_ptr<StorageFolder>> result;
        const QStringList everything{QStringLiteral("*")};
        auto pick = [&]() -> QCoro::Task<> { result = co_await FolderPicker::PickAsync(everything); };
        pick();
        QTRY_VERIFY(picker()->OpenDialog());
        // Kept to show later that the second request left this very dialog in place.
        QObject *dialog = picker()->OpenDialog();
        QTRY_VERIFY(dialog->property("visible").toBool());
        // A second pick while the dialog is open gets nothing and opens nothing.
        std::optional<std::shared_ptr<StorageFolder>> second;
        auto again = [&]() -> QCoro::Task<> { second = co_await FolderPicker::PickAsync(QStringList()); };
        again();
        QTRY_VERIFY(second.has_value());
        QVERIFY(!*second);
        QCOMPARE(picker()->OpenDialog(), dialog);

        // The dialog is known only as a QObject, so its properties and its accept and reject are
        // reached by name.
        if (accept) {
            dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
            dialog->setProperty("selectedFolder", QUrl::fromLocalFile(folder));
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            QMetaObject::invokeMethod(dialog, "reject");
        }
        // The answer and the removal of the dialog both come through the event loop, so each is
        // polled for.
        QTRY_VERIFY(result.has_value());
        QTRY_VERIFY(!picker()->OpenDialog());
        // Reads through the optional and tests the pointer inside: set when accepted, null when
        // cancelled.
        QCOMPARE(bool(*result), accept);
        if (accept)
            QCOMPARE((*result)->Path(), folder);
    }
};

QTEST_MAIN(QuickFolderPickerTest)
#include "QuickFolderPicker_test.moc"
