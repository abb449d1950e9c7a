/*
 * Builds the GET requests for phone book data. The public calls collect application parameters,
 * pick an object type and hand both to pull, which opens the transfer and returns its body as a
 * stream. Calls without a format read it from the settings and go on to the overload that takes
 * one. The base runs one transfer at a time, so a returned stream has to be read to its end or
 * disposed before the next call.
 */
#include "LIB/Bluetooth/Client/BTPBAPClient.h"

#include "LIB/Bluetooth/BTSettings.h"
#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "LIB/Xtra/Utility.h"

namespace Corvane::LIB::Bluetooth::Client {

using OBEX::OBEX_Constants;
using OBEX::OBEX_Header;
using OBEX::OBEX_Parameters;

namespace {
// Every entry the device holds.
constexpr uint16_t kAllEntries = 65535;
} // namespace

BTPBAPClient::BTPBAPClient(std::shared_ptr<Platform::StreamSocket> socket) : BTGOEPClientNavigation(std::move(socket)) {}

// The 32 hex digits become the 16 bytes that the base class expects of a Target.
std::optional<QByteArray> BTPBAPClient::getTarget() { return Xtra::Utility::hex2buf(TARGET_TYPE); }

// Only the low byte of the setting is kept, because the Format parameter is passed as a uint8_t.
uint8_t BTPBAPClient::settingsFormat() { return uint8_t(int32_t(BTSettings::pbap_vcard_version.load()) & 0xFF); }

std::shared_ptr<Platform::ByteStream> BTPBAPClient::pull(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                                                         const QString &type, const OBEX_Parameters &parameters) {
    TransferInfo info;
    info.name = name;
    // QString carries its own length, so the trailing NUL survives the conversion: VCARD_STR
    // becomes 11 bytes, 10 of text and the NUL.
    info.type = type.toUtf8();
    return openForRead(canc, info, {OBEX_Header(OBEX_Constants::HID_APPLICATION_PARAMETERS, parameters.Data())});
}

std::shared_ptr<Platform::ByteStream> BTPBAPClient::getVCardListing(const Platform::CancellationToken &canc,
                                                                    const std::optional<QString> &folder_name) {
    OBEX_Parameters parameters;
    parameters.Add(TAG_ORDER, uint8_t(0));
    parameters.Add(TAG_MAXLISTCOUNT, kAllEntries);
    return pull(canc, folder_name, LISTING_STR, parameters);
}

std::shared_ptr<Platform::ByteStream> BTPBAPClient::openVCardForRead(const Platform::CancellationToken &canc,
                                                                     const std::optional<QString> &vcard_name) {
    return openVCardForRead(canc, vcard_name, settingsFormat());
}

std::shared_ptr<Platform::ByteStream> BTPBAPClient::openVCardForRead(const Platform::CancellationToken &canc,
                                                                     const std::optional<QString> &vcard_name, uint8_t vcard_format) {
    OBEX_Parameters parameters;
    // No TAG_MAXLISTCOUNT here, unlike the listing and the phone book: one object is asked for by
    // name.
    parameters.Add(TAG_FORMAT, vcard_format);
    return pull(canc, vcard_name, VCARD_STR, parameters);
}

std::shared_ptr<Platform::ByteStream> BTPBAPClient::openPhonebookForRead(const Platform::CancellationToken &canc,
                                                                         const std::optional<QString> &phonebook_name) {
    return openPhonebookForRead(canc, phonebook_name, settingsFormat());
}

std::shared_ptr<Platform::ByteStream> BTPBAPClient::openPhonebookForRead(const Platform::CancellationToken &canc,
                                                                         const std::optional<QString> &phonebook_name,
                                                                         uint8_t vcard_format) {
    OBEX_Parameters parameters;
    parameters.Add(TAG_FORMAT, vcard_format);
    parameters.Add(TAG_MAXLISTCOUNT, kAllEntries);
    return pull(canc, phonebook_name, PBOOK_STR, parameters);
}

} // namespace Corvane::LIB::Bluetooth::Client
