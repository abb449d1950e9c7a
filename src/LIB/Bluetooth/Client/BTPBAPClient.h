#pragma once

#include "LIB/Bluetooth/Client/BTGOEPClientNavigation.h"
#include "LIB/Bluetooth/OBEX/OBEX_Parameters.h"

namespace Corvane::LIB::Bluetooth::Client {

// The Phone Book Access client: vCard listings, single vCards and whole phone books, each pulled
// with its application parameters.
class BTPBAPClient final : public BTGOEPClientNavigation {
public:
    // The Phone Book Access target.
    static inline const QString TARGET_TYPE = QStringLiteral("796135F0F0C511D809660800200C9A66");
    // The object types; each one's terminating NUL travels with it.
    static inline const QString LISTING_STR = QStringLiteral("x-bt/vcard-listing") + QChar(0);
    static inline const QString PBOOK_STR = QStringLiteral("x-bt/phonebook") + QChar(0);
    static inline const QString VCARD_STR = QStringLiteral("x-bt/vcard") + QChar(0);
    // Application-parameter tags.
    static constexpr uint8_t TAG_ORDER = 1;
    static constexpr uint8_t TAG_MAXLISTCOUNT = 4;
    static constexpr uint8_t TAG_FORMAT = 7;
    // Format values.
    static constexpr uint8_t VCARD_21 = 0;
    static constexpr uint8_t VCARD_30 = 1;

    explicit BTPBAPClient(std::shared_ptr<Platform::StreamSocket> socket);

    // The vCard listing of folder_name, relative to the current folder (pb, ich ...).
    std::shared_ptr<Platform::ByteStream> getVCardListing(const Platform::CancellationToken &canc,
                                                          const std::optional<QString> &folder_name);
    // One vCard of the current folder; without a format, in BTSettings::pbap_vcard_version as read now.
    std::shared_ptr<Platform::ByteStream> openVCardForRead(const Platform::CancellationToken &canc,
                                                           const std::optional<QString> &vcard_name);
    std::shared_ptr<Platform::ByteStream> openVCardForRead(const Platform::CancellationToken &canc,
                                                           const std::optional<QString> &vcard_name, uint8_t vcard_format);
    // A whole phone book by its full repository name (telecom/pb.vcf, SIM1/telecom/ich.vcf ...);
    // without a format, in BTSettings::pbap_vcard_version as read now.
    std::shared_ptr<Platform::ByteStream> openPhonebookForRead(const Platform::CancellationToken &canc,
                                                               const std::optional<QString> &phonebook_name);
    std::shared_ptr<Platform::ByteStream> openPhonebookForRead(const Platform::CancellationToken &canc,
                                                               const std::optional<QString> &phonebook_name, uint8_t vcard_format);

protected:
    std::optional<QByteArray> getTarget() override;

private:
    // A GET of the object name of type type, with the application parameters as its one extra header.
    std::shared_ptr<Platform::ByteStream> pull(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                                               const QString &type, const OBEX::OBEX_Parameters &parameters);
    static uint8_t settingsFormat();
};

} // namespace Corvane::LIB::Bluetooth::Client
