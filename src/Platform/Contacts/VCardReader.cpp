/*
 * Parses vCard bytes in stages: physical lines with their byte offsets, then logical lines, then
 * properties whose values are still undecoded. Decoding waits until a property's text is asked for
 * and runs in a fixed order, each step working on the result of the last: transfer encoding,
 * charset, backslash escapes. Cutting a stream into cards needs the physical lines alone.
 * Properties keep the byte range they came from, so a caller can replace one and leave the rest of
 * the card untouched.
 */
#include "Platform/Contacts/VCardReader.h"

#include <QStringDecoder>

namespace Platform::Contacts {

namespace {

struct Line {
    qsizetype begin;   // first byte of the line
    qsizetype content; // bytes of the line without its terminator
    qsizetype next;    // first byte of the next line
};

// Accepts LF and CRLF, even mixed in one card. "A\r\nB" gives {0, 1, 3} and {3, 1, 4}: a last line
// without a terminator has its next at the end of the data.
QList<Line> physicalLines(const QByteArray &data) {
    QList<Line> lines;
    qsizetype at = 0;
    while (at < data.size()) {
        qsizetype lf = data.indexOf('\n', at);
        qsizetype end = lf < 0 ? data.size() : lf;
        qsizetype content = end - at;
        // The check for content keeps an empty line from looking at a byte before its own start.
        if (content > 0 && data[end - 1] == '\r')
            --content;
        lines.append({at, content, lf < 0 ? data.size() : lf + 1});
        at = lf < 0 ? data.size() : lf + 1;
    }
    return lines;
}

// A line that begins or ends a card. A line with leading blanks continues a folded line instead.
bool isMarker(const QByteArray &data, const Line &line, const char *marker) {
    QByteArray text = data.mid(line.begin, line.content);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text.compare(marker, Qt::CaseInsensitive) == 0;
}

bool isCardMarker(const QByteArray &data, const Line &line) {
    return isMarker(data, line, "BEGIN:VCARD") || isMarker(data, line, "END:VCARD");
}

// The index of the first ':' outside double quotes (parameter values of 3.0 may be quoted).
qsizetype valueColon(const QByteArray &line) {
    // In TEL;X="a:b":1 the result is 11, the colon after the closing quote, not 8. A quote that is
    // never closed hides every later colon and gives -1.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

// An encoding given as "ENCODING=value" or, in 2.1, as the bare value.
bool hasEncoding(const QList<QByteArray> &parameters, const char *value, bool bare) {
    // The value must be passed in upper case, as it is compared with the upper-cased parameter.
    // Callers set bare to false for "B", so that a lone parameter B is not taken for base64.
    for (const QByteArray &p : parameters) {
        const QByteArray upper = p.trimmed().toUpper();
        if (bare && upper == value)
            return true;
        qsizetype eq = upper.indexOf('=');
        if (eq > 0 && upper.left(eq).trimmed() == "ENCODING" && upper.mid(eq + 1).trimmed().replace('"', "") == value)
            return true;
    }
    return false;
}

QByteArray parameterValue(const QList<QByteArray> &parameters, const char *key) {
    for (const QByteArray &p : parameters) {
        // The first parameter with that key wins. Its value keeps its case but loses its quotes.
        qsizetype eq = p.indexOf('=');
        if (eq > 0 && p.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return p.mid(eq + 1).trimmed().replace('"', "");
    }
    return {};
}

bool isQuotedPrintable(const QList<QByteArray> &parameters) {
    return hasEncoding(parameters, "QUOTED-PRINTABLE", true);
}

QList<QByteArray> splitParameters(const QByteArray &head) {
    QList<QByteArray> parts;
    bool quoted = false;
    qsizetype start = 0;
    // The loop runs one step past the end so that the last piece is added without a closing ";".
    // An empty head still gives one empty piece, so callers can rely on a first element.
    for (qsizetype i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"')
            quoted = !quoted;
        if (i == head.size() || (head[i] == ';' && !quoted)) {
            parts.append(head.mid(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(const QByteArray &value) {
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // "=C3=A9" becomes the two bytes C3 and A9. An "=" without two hex digits after it is kept
        // as it stands, unless it is the last byte.
        if (value[i] == '=' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 && hexDigit(value[i + 2]) >= 0) {
            out.append(char(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2])));
            i += 2;
        } else if (value[i] == '=' && i + 1 == value.size()) {
            // A soft break at the very end: nothing follows.
        } else {
            out.append(value[i]);
        }
    }
    return out;
}

QString decodeCharset(const QByteArray &bytes, const QByteArray &charset) {
    // The named charset counts only if Qt knows it and decodes without an error. Otherwise UTF-8
    // is tried, and Latin-1 comes last because it has a character for every byte and so cannot
    // fail.
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// Undoes \\, \, \; \: and \n / \N. With split, also cuts at unescaped ';'.
QStringList unescape(const QString &value, bool split) {
    // With split, a\;b;c gives "a;b" and "c". An unknown escape such as \x keeps its backslash,
    // and so does a backslash at the very end. At least one part is returned, even for an empty
    // value.
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            QChar n = value[++i];
            if (n == QLatin1Char('n') || n == QLatin1Char('N'))
                current += QLatin1Char('\n');
            else if (n == QLatin1Char('\\') || n == QLatin1Char(',') || n == QLatin1Char(';') || n == QLatin1Char(':'))
                current += n;
            else
                current += c, current += n;
        } else if (split && c == QLatin1Char(';')) {
            parts.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.append(current);
    return parts;
}

QByteArray decodedBytes(const VCardReader::Property &property) {
    if (isQuotedPrintable(property.parameters))
        return decodeQuotedPrintable(property.rawValue);
    // Blanks left in the value by 2.1 folding do no harm here, as fromBase64 by default skips
    // characters outside the alphabet.
    if (hasEncoding(property.parameters, "BASE64", true) || hasEncoding(property.parameters, "B", false))
        return QByteArray::fromBase64(property.rawValue);
    return property.rawValue;
}

} // namespace

QList<QByteArray> VCardReader::Split(const QByteArray &data) {
    QList<QByteArray> cards;
    int depth = 0;
    qsizetype start = 0;
    for (const Line &line : physicalLines(data)) {
        if (isMarker(data, line, "BEGIN:VCARD")) {
            // Only the outermost BEGIN sets the start. For BEGIN, BEGIN, END, END the depth goes
            // 1, 2, 1, 0, and one card is added at the last END. An END at depth 0 is ignored.
            if (depth++ == 0)
                start = line.begin;
        } else if (depth > 0 && isMarker(data, line, "END:VCARD")) {
            if (--depth == 0)
                cards.append(data.mid(start, line.next - start));
        }
    }
    return cards;
}

QByteArray VCardReader::Version(const QByteArray &card) {
    // Depth 1 keeps the VERSION of an embedded card from being taken for the card's own.
    for (const Property &p : Properties(card))
        if (p.depth == 1 && p.name == "VERSION")
            return p.rawValue.trimmed();
    return {};
}

QList<VCardReader::Property> VCardReader::Properties(const QByteArray &card) {
    const QList<Line> lines = physicalLines(card);
    // 2.1 keeps the blank that folds a line; later versions drop it.
    bool keepFoldingBlank = false;
    // The version has to be known before unfolding, so it is looked up in the physical lines.
    // Calling Version here would recurse without end, because it calls Properties itself.
    for (const Line &line : lines) {
        QByteArray text = card.mid(line.begin, line.content).trimmed();
        if (text.size() > 8 && text.left(8).compare("VERSION:", Qt::CaseInsensitive) == 0) {
            keepFoldingBlank = text.mid(8).trimmed().startsWith("2.");
            break;
        }
    }
    struct Logical {
        QByteArray text;
        qsizetype begin, end;
    };
    QList<Logical> logical;
    bool softBreak = false; // the last line was QUOTED-PRINTABLE and ended in "="
    for (const Line &line : lines) {
        QByteArray text = card.mid(line.begin, line.content);
        // A soft break never swallows the line that ends or begins a card.
        if (!logical.isEmpty() && softBreak && !isCardMarker(card, line)) {
            logical.last().text.chop(1);
            logical.last().text.append(text);
            logical.last().end = line.next;
        } else if (!logical.isEmpty() && !text.isEmpty() && (text[0] == ' ' || text[0] == '\t')) {
            logical.last().text.append(keepFoldingBlank ? text : text.mid(1));
            logical.last().end = line.next;
        } else {
            logical.append({text, line.begin, line.next});
        }
        // Tested on the joined line, not the physical one: the parameters stand only at its start,
        // and a continuation may itself end in "=".
        const QByteArray &current = logical.last().text;
        qsizetype colon = valueColon(current);
        softBreak = colon > 0 && current.endsWith('=') && isQuotedPrintable(splitParameters(current.left(colon)));
    }
    QList<Property> properties;
    int depth = 0;
    for (const Logical &entry : logical) {
        const QByteArray &line = entry.text;
        qsizetype colon = valueColon(line);
        // Blank lines and lines without a name before the colon are passed over.
        if (colon <= 0)
            continue;
        QList<QByteArray> head = splitParameters(line.left(colon));
        Property p;
        // Taking the name off the front leaves just the parameters in head.
        p.name = head.takeFirst().trimmed().toUpper();
        // "item1.TEL" gives the group "ITEM1" and the name "TEL"; the group is upper case too, as
        // the whole was converted before the cut.
        qsizetype dot = p.name.lastIndexOf('.');
        if (dot >= 0) {
            p.group = p.name.left(dot);
            p.name = p.name.mid(dot + 1);
        }
        p.parameters = head;
        p.rawValue = line.mid(colon + 1);
        const QByteArray marker = p.rawValue.trimmed().toUpper();
        // The marker lines only move the depth and are not listed. A property after the first
        // BEGIN gets depth 1, one inside an embedded card 2.
        if (p.name == "BEGIN" && marker == "VCARD") {
            ++depth;
            continue;
        }
        if (p.name == "END" && marker == "VCARD") {
            --depth;
            continue;
        }
        p.depth = depth;
        p.begin = entry.begin;
        p.end = entry.end;
        properties.append(p);
    }
    return properties;
}

QString VCardReader::Text(const Property &property) {
    // Escapes are undone on characters rather than bytes, because in charsets such as Shift_JIS
    // the second byte of a character can equal a backslash.
    const QString text = decodeCharset(decodedBytes(property), parameterValue(property.parameters, "CHARSET"));
    return unescape(text, false).first();
}

QStringList VCardReader::Components(const Property &property) {
    const QString text = decodeCharset(decodedBytes(property), parameterValue(property.parameters, "CHARSET"));
    return unescape(text, true);
}

QString VCardReader::DisplayName(const QByteArray &card) {
    const QList<Property> properties = Properties(card);
    // The pointer it returns goes into properties, which must therefore stay unchanged while the
    // pointer is in use.
    auto first = [&](const char *name) -> const Property * {
        for (const Property &p : properties)
            if (p.depth == 1 && p.name == name)
                return &p;
        return nullptr;
    };
    if (const Property *fn = first("FN")) {
        // An FN of blanks alone counts as missing, so the search goes on with N.
        const QString name = Text(*fn).trimmed();
        if (!name.isEmpty())
            return name;
    }
    if (const Property *n = first("N")) {
        // Family; Given; Additional; Prefix; Suffix, shown in reading order.
        const QStringList parts = Components(*n);
        QStringList shown;
        // "Doe;Jane;;Dr." is shown as "Dr. Jane Doe": the empty third part is left out, and the
        // size check passes over the missing fifth.
        for (int index : {3, 1, 2, 0, 4}) {
            if (index < parts.size()) {
                const QString part = parts[index].trimmed();
                if (!part.isEmpty())
                    shown.append(part);
            }
        }
        if (!shown.isEmpty())
            return shown.join(QLatin1Char(' '));
    }
    if (const Property *org = first("ORG")) {
        // Only the first unit that is not blank is shown, not the whole chain of units.
        for (const QString &unit : Components(*org))
            if (!unit.trimmed().isEmpty())
                return unit.trimmed();
    }
    return {};
}

} // namespace Platform::Contacts
