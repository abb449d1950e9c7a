#pragma once

#include "support/ObexServiceMode.h"

namespace TestSupport {

// A Phone Book Access server with a small fixed phone book and call histories in the internal
// memory ("telecom/pb", "ich", "och", "mch", "cch") and on SIM1 ("SIM1/telecom/..."); there is no
// SIM2. It serves vCard listings (after SETPATH into the folder, Name of the category), whole phone
// books (Name like "telecom/pb.vcf") and single vCards (Name like "1.vcf"), in vCard 2.1 or 3.0 by
// the Format parameter. Malformed application parameters are answered with BAD REQUEST.
class PhoneBookMode : public ObexServiceMode {
public:
    static constexpr const char *TargetHex = "796135F0F0C511D809660800200C9A66";
    // Application-parameter tags.
    static constexpr quint8 TagOrder = 0x01, TagSearchValue = 0x02, TagSearchAttribute = 0x03,
                            TagMaxListCount = 0x04, TagListStartOffset = 0x05, TagFilter = 0x06,
                            TagFormat = 0x07, TagPhonebookSize = 0x08, TagNewMissedCalls = 0x09;

    PhoneBookMode();

    // The fixed contents, for tests to compare with: the folders that hold vCards, the handles in
    // one of them, one card in format 0 (2.1) or 1 (3.0), a whole book, and the listing document of a folder.
    static QStringList cardFolders();
    static QStringList handles(const QString &folder);
    static QByteArray vCard(const QString &folder, const QString &handle, quint8 format);
    // Every card of the folder in one format, in listing order: what a whole-book pull of it gives.
    static QByteArray wholeBook(const QString &folder, quint8 format);
    static QByteArray vCardListing(const QString &folder);
    // Whether the triplets are well formed: each runs inside the data and known tags have their
    // length and a value in range.
    static bool validAppParams(const QByteArray &data, QList<ObexAppParam> *params);

protected:
    quint8 enterFolder(const QString &target, quint8 flags) override;
    ObexObject getObject(const ObexRequest &request) override;
};

} // namespace TestSupport
