/*
 * Serves a fixed phone book from a table in memory. getObject() validates the application
 * parameters, then the request's Type selects a folder listing, a whole repository or a single
 * card. Each path looks its rows up with cardsOf() and renders them with listingOf() or
 * cardText(). The public lookups such as vCard() and wholeBook() use the same table and rendering,
 * without the request's offset, count or sorting.
 */
#include "support/PhoneBookMode.h"

#include <QXmlStreamWriter>
#include <algorithm>

namespace TestSupport {

namespace {

// One row per card and folder; a call seen in two histories has two rows. Row order is the
// unsorted listing order. callKind must be set wherever callTime is, as cardText() writes them
// together.
struct Card {
    const char *folder;
    const char *handle;
    const char *name;     // the N value, "" for an unknown caller
    const char *number;
    const char *callTime; // call histories only: X-IRMC-CALL-DATETIME
    const char *callKind; // RECEIVED, DIALED, MISSED
};

// The whole fixed phone book. Folders without rows here (SIM1 och, mch, cch) are empty.
const Card kCards[] = {
    {"telecom/pb", "0.vcf", "Owner;Olivia", "+15550100", nullptr, nullptr},
    {"telecom/pb", "1.vcf", "Doe;John", "+15550101", nullptr, nullptr},
    {"telecom/pb", "2.vcf", "M\xC3\xBCller;J\xC3\xBCrgen", "+495550102", nullptr, nullptr},
    {"telecom/pb", "3.vcf", "Roe;Jane", "+15550103", nullptr, nullptr},
    {"telecom/ich", "1.vcf", "Doe;John", "+15550101", "20240102T101500", "RECEIVED"},
    {"telecom/ich", "2.vcf", "Roe;Jane", "+15550103", "20240103T081000", "RECEIVED"},
    {"telecom/och", "1.vcf", "Roe;Jane", "+15550103", "20240104T120000", "DIALED"},
    {"telecom/mch", "1.vcf", "", "+15550199", "20240105T230000", "MISSED"},
    {"telecom/cch", "1.vcf", "Doe;John", "+15550101", "20240102T101500", "RECEIVED"},
    {"telecom/cch", "2.vcf", "Roe;Jane", "+15550103", "20240103T081000", "RECEIVED"},
    {"telecom/cch", "3.vcf", "Roe;Jane", "+15550103", "20240104T120000", "DIALED"},
    {"telecom/cch", "4.vcf", "", "+15550199", "20240105T230000", "MISSED"},
    {"SIM1/telecom/pb", "0.vcf", "", "", nullptr, nullptr},
    {"SIM1/telecom/pb", "1.vcf", "Sim;Sam", "+15550150", nullptr, nullptr},
    {"SIM1/telecom/ich", "1.vcf", "Sim;Sam", "+15550150", "20240106T070000", "RECEIVED"},
};

const char *const kCategories[] = {"pb", "ich", "och", "mch", "cch"};

// The root and the three parent folders can be entered although they hold no cards; getObject()
// accepts only cardFolders() for reading.
bool isFolder(const QString &folder) {
    if (folder.isEmpty() || folder == QLatin1String("telecom") || folder == QLatin1String("SIM1") ||
        folder == QLatin1String("SIM1/telecom"))
        return true;
    return PhoneBookMode::cardFolders().contains(folder);
}

// The pointers refer into the static table, so they stay valid and can be sorted or cut without
// copying cards.
QList<const Card *> cardsOf(const QString &folder) {
    QList<const Card *> cards;
    for (const Card &card : kCards)
        if (folder == QLatin1String(card.folder))
            cards.append(&card);
    return cards;
}

bool isAscii(const QByteArray &text) {
    // Without the cast, a signed char would make every byte pass as below 0x80.
    return std::all_of(text.begin(), text.end(), [](char c) { return quint8(c) < 0x80; });
}

// Renders one card with CRLF line ends. Format 0 gives vCard 2.1, other values 3.0.
QByteArray cardText(const Card &card, quint8 format) {
    const QByteArray name(card.name);
    QByteArray fn = name;
    // Turns the two N parts around for display: "Doe;John" becomes "John Doe". A name without a
    // semicolon is used as it is.
    if (const qsizetype semi = name.indexOf(';'); semi >= 0)
        fn = (name.mid(semi + 1) + ' ' + name.left(semi)).trimmed();
    const bool v21 = format == 0;
    // vCard 2.1 names its character set; 3.0 is UTF-8 throughout.
    const QByteArray charset = v21 && !isAscii(name) ? ";CHARSET=UTF-8" : "";
    QByteArray out = "BEGIN:VCARD\r\nVERSION:" + QByteArray(v21 ? "2.1" : "3.0") + "\r\n";
    out += "N" + charset + ":" + name + "\r\n";
    // vCard 3.0 requires FN, so an unknown caller gets an empty one there; 2.1 leaves the line
    // out.
    if (!v21 || !fn.isEmpty())
        out += "FN" + charset + ":" + fn + "\r\n";
    if (*card.number)
        out += QByteArray(v21 ? "TEL;CELL:" : "TEL;TYPE=CELL:") + card.number + "\r\n";
    if (card.callTime)
        out += "X-IRMC-CALL-DATETIME;" + QByteArray(card.callKind) + ":" + card.callTime + "\r\n";
    out += "END:VCARD\r\n";
    return out;
}

// Needs two bytes; getObject() calls it only after validAppParams() has enforced that length.
quint16 u16(const QByteArray &value) { return quint16((quint8(value[0]) << 8) | quint8(value[1])); }

} // namespace

PhoneBookMode::PhoneBookMode() : ObexServiceMode(ObexWire::target(TargetHex)) {}

// Two repositories times five categories give ten folders, including those without cards.
QStringList PhoneBookMode::cardFolders() {
    QStringList folders;
    for (const char *repository : {"telecom", "SIM1/telecom"})
        for (const char *category : kCategories)
            folders.append(QLatin1String(repository) + QLatin1Char('/') + QLatin1String(category));
    return folders;
}

QStringList PhoneBookMode::handles(const QString &folder) {
    QStringList result;
    for (const Card *card : cardsOf(folder))
        result.append(QLatin1String(card->handle));
    return result;
}

// An empty result means there is no such card, since a rendered card has at least its BEGIN and
// END lines. getObject() relies on that for its NotFound answer.
QByteArray PhoneBookMode::vCard(const QString &folder, const QString &handle, quint8 format) {
    for (const Card *card : cardsOf(folder))
        if (handle == QLatin1String(card->handle))
            return cardText(*card, format);
    return {};
}

QByteArray PhoneBookMode::wholeBook(const QString &folder, quint8 format) {
    QByteArray data;
    // Looks each card up again by handle, which needs handles to be unique within a folder:
    // vCard() returns the first match.
    for (const QString &handle : handles(folder))
        data += vCard(folder, handle, format);
    return data;
}

// Keeps the order of the list it is given; an empty list still yields a complete document with no
// card elements.
static QByteArray listingOf(const QList<const Card *> &cards) {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeDTD(QStringLiteral("<!DOCTYPE vcard-listing SYSTEM \"vcard-listing.dtd\">"));
    writer.writeStartElement(QStringLiteral("vcard-listing"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    for (const Card *card : cards) {
        writer.writeEmptyElement(QStringLiteral("card"));
        writer.writeAttribute(QStringLiteral("handle"), QString::fromUtf8(card->handle));
        writer.writeAttribute(QStringLiteral("name"), QString::fromUtf8(card->name));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

QByteArray PhoneBookMode::vCardListing(const QString &folder) { return listingOf(cardsOf(folder)); }

// Checks the length of each parameter that getObject() reads, so that code can take value[0] or
// two bytes without testing again. params is filled even when the result is false.
bool PhoneBookMode::validAppParams(const QByteArray &data, QList<ObexAppParam> *params) {
    if (!ObexAppParams::decode(data, params))
        return false;
    for (const ObexAppParam &p : *params) {
        const qsizetype len = p.value.size();
        switch (p.tag) {
        case TagOrder:
        case TagSearchAttribute:
            // The length test comes first so that value[0] is not read from an empty value.
            if (len != 1 || quint8(p.value[0]) > 2)
                return false;
            break;
        case TagFormat:
            if (len != 1 || quint8(p.value[0]) > 1)
                return false;
            break;
        case TagMaxListCount:
        case TagListStartOffset:
        case TagPhonebookSize:
            if (len != 2)
                return false;
            break;
        case TagFilter:
            if (len != 8)
                return false;
            break;
        case TagNewMissedCalls:
            if (len != 1)
                return false;
            break;
        default:
            break; // SearchValue and tags this server does not know: any length
        }
    }
    return true;
}

quint8 PhoneBookMode::enterFolder(const QString &target, quint8) {
    return isFolder(target) ? Obex::Success : Obex::NotFound;
}

ObexObject PhoneBookMode::getObject(const ObexRequest &request) {
    QList<ObexAppParam> params;
    // Without the header params stays empty and the defaults below apply: format 0, offset 0 and a
    // count of 65535.
    if (const ObexHeader *h = request.find(Obex::AppParameters))
        if (!validAppParams(h->value(), &params))
            return ObexObject::refuse(Obex::BadRequest);
    const ObexAppParam *format = ObexAppParams::find(params, TagFormat);
    const quint8 vcardFormat = format ? quint8(format->value[0]) : 0;
    const ObexAppParam *max = ObexAppParams::find(params, TagMaxListCount);
    const ObexAppParam *offset = ObexAppParams::find(params, TagListStartOffset);
    const int maxCount = max ? u16(max->value) : 0xFFFF;
    const int start = offset ? u16(offset->value) : 0;
    const QString name = request.packet.name().value_or(QString());
    const std::optional<QString> type = request.packet.type();

    // MaxListCount 0 asks only for the size of the folder.
    auto sizeOnly = [](int size) {
        // The count travels in an application parameter and the body stays empty: four cards give
        // the value 00 04.
        QByteArray value;
        ObexWire::put16(&value, quint16(size));
        return ObexObject{0, {}, {ObexHeader::bytes(Obex::AppParameters, ObexAppParams::encode({{TagPhonebookSize, value}}))}};
    };
    // mid() clips to the list. Of four cards, offset 1 and count 2 give the second and third; an
    // offset past the end gives none.
    auto window = [&](QList<const Card *> cards) { return cards.mid(start, maxCount); };

    if (type == QLatin1String("x-bt/vcard-listing")) {
        QString folder = currentFolder();
        // The name is taken relative to the current folder, part by part, each checked before it
        // is joined. An empty name lists the current folder itself.
        for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (!isSafeName(part))
                return ObexObject::refuse(Obex::Forbidden);
            folder = joinFolder(folder, part);
        }
        if (!cardFolders().contains(folder))
            return ObexObject::refuse(Obex::NotFound);
        QList<const Card *> cards = cardsOf(folder);
        // Counts the whole folder; the offset plays no part.
        if (maxCount == 0)
            return sizeOnly(int(cards.size()));
        const ObexAppParam *order = ObexAppParams::find(params, TagOrder);
        // Order 0 keeps the table order; other accepted values sort by the bytes of the name,
        // before the window is cut. Equal names keep their table order, so telecom/cch comes out
        // as 4, 1, 2, 3: the unknown caller, Doe, then both Roe rows.
        if (order && quint8(order->value[0]) != 0)
            std::stable_sort(cards.begin(), cards.end(),
                             [](const Card *a, const Card *b) { return qstrcmp(a->name, b->name) < 0; });
        return {0, listingOf(window(cards)), {}};
    }
    if (type == QLatin1String("x-bt/phonebook")) {
        // An absolute repository name such as "telecom/pb.vcf" or "SIM1/telecom/ich.vcf".
        if (!name.endsWith(QLatin1String(".vcf")))
            return ObexObject::refuse(Obex::NotFound);
        // Drops ".vcf", so "telecom/pb.vcf" names the folder "telecom/pb". The current folder is
        // not used here.
        const QString folder = name.chopped(4);
        if (!cardFolders().contains(folder))
            return ObexObject::refuse(Obex::NotFound);
        const QList<const Card *> cards = cardsOf(folder);
        if (maxCount == 0)
            return sizeOnly(int(cards.size()));
        QByteArray data;
        for (const Card *card : window(cards))
            data += cardText(*card, vcardFormat);
        return {0, data, {}};
    }
    if (type == QLatin1String("x-bt/vcard")) {
        // Here the name is a handle such as "1.vcf", looked up in the current folder, so the
        // client must have entered a card folder first.
        const QString folder = currentFolder();
        if (!isSafeName(name) || !cardFolders().contains(folder))
            return ObexObject::refuse(Obex::NotFound);
        const QByteArray card = vCard(folder, name, vcardFormat);
        return card.isEmpty() ? ObexObject::refuse(Obex::NotFound) : ObexObject{0, card, {}};
    }
    // Reached for an unknown Type and also for a missing one, because an empty optional equals
    // none of the strings above.
    return ObexObject::refuse(Obex::BadRequest);
}

} // namespace TestSupport
