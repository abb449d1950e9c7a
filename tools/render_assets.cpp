// Draws the program's pictures from the icon font, after the table in render_assets.tsv: each one a
// rounded tile in its colour with a white glyph, on a transparent background, so it sits on a light
// or a dark page alike. Run at build time; with --sheet it also draws every picture at the sizes the
// lists show them on one contact sheet, for a look at the whole set.
//
//   render_assets <table.tsv> <font.ttf> <output folder> [--sheet <file.png>]

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Pictures are drawn large and shown smaller (40-48 px in the lists), so they stay sharp on dense
// screens too.
constexpr int SIZE = 96;
constexpr qreal TILE_INSET = 4;
constexpr qreal TILE_RADIUS = 20;
// The glyph's em: the font draws its icons in the middle 20 of 24 units, so this leaves about half
// of the tile around the symbol.
constexpr qreal GLYPH_EM = 58;
// With a badge the symbol moves up and left to make room for it in the bottom-right corner.
constexpr qreal BADGED_EM = 50;
constexpr qreal BADGED_CENTRE = 40;
constexpr qreal BADGE_CENTRE = 68;
constexpr qreal BADGE_RADIUS = 21;
constexpr qreal BADGE_RING = 3;
constexpr qreal BADGE_EM = 32;

struct Glyph {
    char32_t code = 0;
    QString name;
};

struct Picture {
    QString path;
    QColor colour;
    Glyph glyph;
    std::optional<Glyph> badge;
    int line = 0;
};

[[noreturn]] void fail(const QString &message) { throw std::runtime_error(message.toStdString()); }

Glyph parseGlyph(const QString &field, int line) {
    const qsizetype colon = field.indexOf(u':');
    bool ok = false;
    const uint code = (colon > 0 ? field.left(colon) : field).toUInt(&ok, 16);
    if (!ok || code == 0 || code > 0x10FFFF)
        fail(QStringLiteral("line %1: \"%2\" is not a glyph (<hex code point>:<name>)").arg(line).arg(field));
    return {char32_t(code), colon > 0 ? field.mid(colon + 1) : QString()};
}

std::vector<Picture> readTable(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()));
    std::vector<Picture> pictures;
    QTextStream in(&file);
    int line = 0;
    while (!in.atEnd()) {
        ++line;
        const QString text = in.readLine().trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const QStringList fields = text.simplified().split(u' ');
        if (fields.size() < 3 || fields.size() > 4)
            fail(QStringLiteral("line %1: expected <path> <colour> <glyph> [<badge>]").arg(line));
        Picture picture;
        picture.line = line;
        picture.path = fields[0];
        // Paths land under the output folder and in the resources: relative, without "..".
        if (QDir::isAbsolutePath(picture.path) || QDir::cleanPath(picture.path) != picture.path
            || picture.path.startsWith(QStringLiteral("../")) || !picture.path.endsWith(QStringLiteral(".png")))
            fail(QStringLiteral("line %1: \"%2\" is not a relative .png path").arg(line).arg(picture.path));
        picture.colour = QColor::fromString(fields[1]);
        if (!picture.colour.isValid())
            fail(QStringLiteral("line %1: \"%2\" is not a colour").arg(line).arg(fields[1]));
        picture.glyph = parseGlyph(fields[2], line);
        if (fields.size() == 4)
            picture.badge = parseGlyph(fields[3], line);
        for (const Picture &other : pictures)
            if (other.path == picture.path)
                fail(QStringLiteral("line %1: %2 is already drawn on line %3").arg(line).arg(picture.path).arg(other.line));
        pictures.push_back(picture);
    }
    if (pictures.empty())
        fail(QStringLiteral("%1 names no picture").arg(fileName));
    return pictures;
}

// The glyph's outline at the given em, centred on centre by its bounding box.
QPainterPath outline(const QRawFont &font, const Glyph &glyph, qreal em, QPointF centre, int line) {
    if (!font.supportsCharacter(uint(glyph.code)))
        fail(QStringLiteral("line %1: the font has no glyph U+%2 (%3)")
                 .arg(line)
                 .arg(uint(glyph.code), 4, 16, QLatin1Char('0'))
                 .arg(glyph.name));
    QRawFont sized(font);
    sized.setPixelSize(em);
    const QList<quint32> indexes = sized.glyphIndexesForString(QString::fromUcs4(&glyph.code, 1));
    if (indexes.size() != 1)
        fail(QStringLiteral("line %1: U+%2 is not one glyph").arg(line).arg(uint(glyph.code), 4, 16, QLatin1Char('0')));
    QPainterPath path = sized.pathForGlyph(indexes.first());
    if (path.isEmpty())
        fail(QStringLiteral("line %1: the glyph U+%2 (%3) is empty")
                 .arg(line)
                 .arg(uint(glyph.code), 4, 16, QLatin1Char('0'))
                 .arg(glyph.name));
    path.translate(centre - path.boundingRect().center());
    return path;
}

QImage draw(const QRawFont &font, const Picture &picture) {
    QImage image(SIZE, SIZE, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QRectF tile(TILE_INSET, TILE_INSET, SIZE - 2 * TILE_INSET, SIZE - 2 * TILE_INSET);
    painter.setBrush(picture.colour);
    painter.drawRoundedRect(tile, TILE_RADIUS, TILE_RADIUS);

    painter.setBrush(Qt::white);
    if (!picture.badge) {
        painter.drawPath(outline(font, picture.glyph, GLYPH_EM, tile.center(), picture.line));
        return image;
    }
    painter.drawPath(outline(font, picture.glyph, BADGED_EM, QPointF(BADGED_CENTRE, BADGED_CENTRE), picture.line));
    // A white disc with a ring of the tile's colour, so it stands apart from the symbol it overlaps.
    const QPointF badgeCentre(BADGE_CENTRE, BADGE_CENTRE);
    painter.setBrush(picture.colour);
    painter.drawEllipse(badgeCentre, BADGE_RADIUS + BADGE_RING, BADGE_RADIUS + BADGE_RING);
    painter.setBrush(Qt::white);
    painter.drawEllipse(badgeCentre, BADGE_RADIUS, BADGE_RADIUS);
    painter.setBrush(picture.colour);
    painter.drawPath(outline(font, *picture.badge, BADGE_EM, badgeCentre, picture.line));
    return image;
}

void save(const QImage &image, const QString &fileName) {
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        fail(QStringLiteral("cannot create the folder of %1").arg(fileName));
    // Written in one step, so an interrupted build never leaves a truncated picture behind.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()));
}

// Every picture at full size and at the two list sizes, on a light and on a dark background.
QImage contactSheet(const std::vector<Picture> &pictures, const std::vector<QImage> &images) {
    constexpr int columns = 6;
    constexpr int cellWidth = 250;
    constexpr int cellHeight = SIZE + 48 + 40;
    constexpr int pad = 8;
    const int rows = int((images.size() + columns - 1) / columns);
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xF3, 0xF4, 0xF6));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont label = painter.font();
    label.setPixelSize(12);
    painter.setFont(label);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int x = int(i % columns) * cellWidth;
        const int y = int(i / columns) * cellHeight;
        painter.drawImage(QRect(x + pad, y + pad, SIZE, SIZE), images[i]);
        const QRect dark(x + pad + SIZE + pad, y + pad, cellWidth - SIZE - 3 * pad, SIZE);
        painter.fillRect(dark, QColor(0x1F, 0x1F, 0x1F));
        painter.drawImage(QRect(dark.x() + 4, dark.y() + 4, 48, 48), images[i]);
        painter.drawImage(QRect(dark.x() + 4 + 48 + 8, dark.y() + 4, 40, 40), images[i]);
        painter.fillRect(QRect(x + pad, y + pad + SIZE + 4, cellWidth - 2 * pad, 48), Qt::white);
        painter.drawImage(QRect(x + pad + 4, y + pad + SIZE + 4, 48, 48), images[i]);
        painter.drawImage(QRect(x + pad + 4 + 48 + 8, y + pad + SIZE + 8, 40, 40), images[i]);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x + pad + 4 + 48 + 8 + 40 + 8, y + pad + SIZE + 4, cellWidth, 48),
                         Qt::AlignVCenter | Qt::AlignLeft, QFileInfo(pictures[i].path).completeBaseName());
    }
    return sheet;
}

} // namespace

int main(int argc, char *argv[]) {
    // No window is ever shown; the offscreen platform lets the build run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    std::optional<QString> sheet;
    const qsizetype sheetFlag = args.indexOf(QStringLiteral("--sheet"));
    if (sheetFlag > 0 && sheetFlag + 1 < args.size()) {
        sheet = args[sheetFlag + 1];
        args.remove(sheetFlag, 2);
    }
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: render_assets <table.tsv> <font.ttf> <output folder> [--sheet <file.png>]\n");
        return 2;
    }
    try {
        const std::vector<Picture> pictures = readTable(args[1]);
        const QRawFont font(args[2], GLYPH_EM);
        if (!font.isValid())
            fail(QStringLiteral("cannot load the font %1").arg(args[2]));
        const QDir output(args[3]);
        std::vector<QImage> images;
        for (const Picture &picture : pictures) {
            images.push_back(draw(font, picture));
            save(images.back(), output.filePath(picture.path));
        }
        if (sheet)
            save(contactSheet(pictures, images), *sheet);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "render_assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
