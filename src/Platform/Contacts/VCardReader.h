#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace Platform::Contacts {

// A small vCard 2.1 / 3.0 reader: enough to split a stream into cards and to find a card's display
// name. It unfolds lines (3.0 drops the folding blank, 2.1 keeps it), joins QUOTED-PRINTABLE soft
// line breaks, decodes QUOTED-PRINTABLE and base64 values in their CHARSET (UTF-8 when none is
// given, Latin-1 for bytes that are not UTF-8) and undoes the backslash escapes.
class VCardReader {
public:
    struct Property {
        QByteArray group;
        QByteArray name;              // upper case
        QList<QByteArray> parameters; // as written: "CHARSET=UTF-8", "QUOTED-PRINTABLE", "TYPE=work"
        QByteArray rawValue;          // after unfolding, before decoding
        int depth = 0;                // 1 for the card's own properties, more inside an embedded card
        qsizetype begin = 0;          // the bytes of the card the property's lines take,
        qsizetype end = 0;            // line terminators included
    };

    // The cards of a stream, each exactly the bytes from its "BEGIN:VCARD" line to the end of its
    // "END:VCARD" line; embedded cards (2.1 AGENT) stay inside theirs. Text outside cards and an
    // unterminated card are dropped.
    static QList<QByteArray> Split(const QByteArray &data);

    // The display name of one card: FN, else the parts of N (prefix, given, additional, family,
    // suffix), else ORG; empty when the card has none of them.
    static QString DisplayName(const QByteArray &card);

    // "2.1", "3.0", "4.0" ... as the card's VERSION line gives it; empty when it has none.
    static QByteArray Version(const QByteArray &card);

    // The logical lines of a card.
    static QList<Property> Properties(const QByteArray &card);

    // The text of a property value: decoded, converted from its charset, escapes undone. Structured
    // values give their components (split at unescaped ";").
    static QString Text(const Property &property);
    static QStringList Components(const Property &property);
};

} // namespace Platform::Contacts
