#include "GUI/Xtra/Theme.h"
#include "Platform/Symbol.h"

#include <QFile>
#include <QMetaEnum>
#include <QRawFont>
#include <QTest>

using Corvane::GUI::Xtra::Theme;

class ThemeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every symbol the models name, and every glyph code of the symbol font they keep, is drawn by a
    // glyph the packaged icon font has.
    void everyCodeHasAGlyphInTheFont() {
        QFile file(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QRawFont font(file.readAll(), 24);
        QVERIFY(font.isValid());
        QVERIFY(!Theme::LoadIconFont().isEmpty());

        QList<int> codes{0xE160, 0xE8B7, 0xE07F, 0xE121, 0xE74A, 0xE74B, 0xE700, 0xE702};
        const QMetaEnum symbols = QMetaEnum::fromType<Platform::Symbol>();
        for (int i = 0; i < symbols.keyCount(); ++i)
            if (symbols.value(i) != int(Platform::Symbol::None))
                codes << symbols.value(i);
        for (int code : codes) {
            const QString glyph = Theme::glyph(code);
            QVERIFY2(glyph.size() == 1, qPrintable(QString::number(code)));
            QVERIFY2(font.supportsCharacter(glyph[0]), qPrintable(QString::number(code)));
        }
        // The two sort directions are told apart.
        QCOMPARE_NE(Theme::glyph(0xE74A), Theme::glyph(0xE74B));
        QVERIFY(Theme::glyph(int(Platform::Symbol::None)).isEmpty());
        QVERIFY(Theme::glyph(12345).isEmpty());
    }
};

QTEST_MAIN(ThemeTest)
#include "Theme_test.moc"
