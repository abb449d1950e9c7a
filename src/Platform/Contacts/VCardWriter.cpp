/*
 * Builds vCard lines and splices them into cards by byte offset. A new card is put together whole,
 * while a change to an existing one asks VCardReader for the version and for the property's byte
 * range, then copies everything outside that range. Text is escaped first and only then encoded
 * and folded.
 */
#include "Platform/Contacts/VCardWriter.h"

#include "Platform/Contacts/VCardReader.h"

namespace Platform::Contacts {

namespace {

// Line breaks cannot stand in a name; escapes per RFC 2426.
QString escaped(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Backslashes come first: doubled later, those added for "," and ";" would be doubled too, and
    // a,b would end as a\\,b instead of a\,b.
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    text.replace(QLatin1String(","), QLatin1String("\\,"));
    text.replace(QLatin1String(";"), QLatin1String("\\;"));
    return text;
}

// Folds a content line at 75 octets without cutting a UTF-8 sequence.
QByteArray folded(const QByteArray &line, const QByteArray &eol) {
    QByteArray out;
    qsizetype at = 0, limit = 75;
    // Later lines hold 74 bytes because the folding blank takes one: 160 ASCII bytes are cut into
    // 75, 74 and 11. The cut moves back over UTF-8 continuation bytes but stays past at, so each
    // round makes progress.
    while (line.size() - at > limit) {
        qsizetype cut = at + limit;
        while (cut > at + 1 && (uchar(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += line.mid(at, cut - at) + eol + ' ';
        at = cut;
        limit = 74;
    }
    return out + line.mid(at) + eol;
}

QByteArray quotedPrintable(const QByteArray &bytes) {
    QByteArray out;
    for (char c : bytes) {
        uchar u = uchar(c);
        // A space is written as "=20" as well, so no blank can be lost at the end of the line.
        if (u >= 33 && u <= 126 && u != '=')
            out += c;
        else
            out += '=' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

QByteArray fnLine(const QString &name, bool version21, const QByteArray &eol) {
    const QString value = escaped(name);
    // Only the later versions are folded. In 2.1 the folding blank stays in the value and would
    // show up in the name.
    if (!version21)
        return folded("FN:" + value.toUtf8(), eol);
    bool ascii = true;
    for (QChar c : value)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii)
        return "FN:" + value.toLatin1() + eol;
    return "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + quotedPrintable(value.toUtf8()) + eol;
}

QByteArray lineEnd(const QByteArray &card) {
    return card.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
}

// The card with its own property name replaced by line (or kept, unless replace), or with line
// added after VERSION when it has none.
QByteArray withProperty(const QByteArray &card, const QByteArray &name, const QByteArray &line, bool replace) {
    const QList<VCardReader::Property> properties = VCardReader::Properties(card);
    // An embedded card's property of the same name has a greater depth and is left alone. The
    // range includes the line terminator, so line must bring its own.
    for (const VCardReader::Property &p : properties)
        if (p.depth == 1 && p.name == name)
            return replace ? card.left(p.begin) + line + card.mid(p.end) : card;
    for (const VCardReader::Property &p : properties)
        if (p.depth == 1 && p.name == "VERSION")
            return card.left(p.end) + line + card.mid(p.end);
    // No VERSION either: right after the BEGIN line.
    qsizetype lf = card.indexOf('\n');
    // Without a line break there is no place to insert at, and the card is returned unchanged.
    if (lf < 0)
        return card;
    return card.left(lf + 1) + line + card.mid(lf + 1);
}

} // namespace

QByteArray VCardWriter::NewCard(const QString &uid, const QString &name) {
    const QByteArray eol("\r\n");
    // The whole name goes into the first of N's five components; its own ";" are escaped, so it
    // cannot spill into the others.
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + folded("UID:" + escaped(uid).toUtf8(), eol) + fnLine(name, false, eol) +
           folded("N:" + escaped(name).toUtf8() + ";;;;", eol) + "END:VCARD\r\n";
}

QByteArray VCardWriter::WithDisplayName(const QByteArray &card, const QString &name) {
    const bool version21 = VCardReader::Version(card).startsWith("2.");
    return withProperty(card, "FN", fnLine(name, version21, lineEnd(card)), true);
}

QByteArray VCardWriter::WithUid(const QByteArray &card, const QString &uid) {
    return withProperty(card, "UID", folded("UID:" + escaped(uid).toUtf8(), lineEnd(card)), false);
}

} // namespace Platform::Contacts
