/*
 * Carries GET and PUT transfers over an OBEX session for the profile clients derived from it.
 * openForRead and openToWrite send the first request and return a stream; getNextBuffer and
 * putNextBuffer exchange the following packets. One transfer may run at a time: xfer_done is true
 * while the client is idle, xfer_mode tells the direction of the latest transfer, and xfer_info
 * holds its metadata and byte count. The device's answer moves this state, Continue leaving the
 * transfer open and Success ending it; a failed step ends it as well.
 */
#include "LIB/Bluetooth/Client/BTGOEPClient.h"

#include "LIB/Bluetooth/BTSettings.h"
#include "LIB/Bluetooth/Client/ClientStreamReader.h"
#include "LIB/Bluetooth/Client/ClientStreamWriter.h"
#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "LIB/Bluetooth/OBEX/OBEX_ExtraConnect.h"
#include "Platform/Errors.h"
#include "Platform/TypeName.h"

namespace Corvane::LIB::Bluetooth::Client {

using OBEX::OBEX_Constants;
using OBEX::OBEX_Header;
using OBEX::OBEX_HeaderList;
using OBEX::OBEX_Packet;

// The session is built from the member, since the parameter has been moved from by then; sock must
// stay declared before obex.
BTGOEPClient::BTGOEPClient(std::shared_ptr<Platform::StreamSocket> socket)
    : sock(std::move(socket)), obex(std::make_unique<OBEX::OBEX_SessionClient>(sock)) {}

BTGOEPClient::~BTGOEPClient() {
    Platform::swallow([this] { Dispose(); });
}

QString BTGOEPClient::prefix(const char *methodName) const {
    // typeid on *this gives the dynamic type, so a message raised in this base class names the
    // concrete client.
    return QStringLiteral("%1::%2 - ").arg(Platform::shortTypeName(typeid(*this)), QLatin1String(methodName));
}

void BTGOEPClient::connect(const Platform::CancellationToken &canc) {
    connect(canc, BTSettings::max_receive_buffer_size.load());
}

void BTGOEPClient::connect(const Platform::CancellationToken &canc, uint16_t max_receive_buffer_size) {
    auto response = obex->connect(canc, max_receive_buffer_size, {getTargetHeader()});
    checkResponse(response, "connect");
    onConnected(response);
}

void BTGOEPClient::disconnect(const Platform::CancellationToken &canc) {
    onDisconnected(obex->disconnect(canc));
}

// The device's maximum packet length is the session's to keep (maxLen()); profiles add their own.
void BTGOEPClient::onConnected(const std::shared_ptr<OBEX_Packet> &) {}

void BTGOEPClient::onDisconnected(const std::shared_ptr<OBEX_Packet> &) {
    xfer_done = true;
    xfer_info.reset();
    xfer_mode = TransferMode::NONE;
}

std::optional<OBEX_Header> BTGOEPClient::getTargetHeader() {
    if (auto target = getTarget())
        return OBEX_Header(OBEX_Constants::HID_TARGET, *target);
    return std::nullopt;
}

// Absent fields produce no header, and a length of 0 is left out too. openForRead passes add_len
// as false, because there the length is the device's to announce.
OBEX_HeaderList BTGOEPClient::convXferInfo(const TransferInfo &info, bool add_len) const {
    OBEX_HeaderList headers;
    if (info.name)
        headers.emplace_back(OBEX_Header(OBEX_Constants::HID_NAME, *info.name));
    if (info.type)
        headers.emplace_back(OBEX_Header(OBEX_Constants::HID_TYPE, *info.type));
    if (info.time)
        headers.emplace_back(OBEX_Header(OBEX_Constants::HID_TIME, *info.time));
    if (info.desc)
        headers.emplace_back(OBEX_Header(OBEX_Constants::HID_DESCRIPTION, *info.desc));
    // A length that does not fit the header's 32 bits is not announced rather than announced wrong.
    if (add_len && info.len != 0 && info.len <= UINT32_MAX)
        headers.emplace_back(OBEX_Header(OBEX_Constants::HID_LENGTH, uint32_t(info.len)));
    return headers;
}

// Runs after the caller's info was copied in, so the device's headers overwrite matching fields
// and the others keep the caller's values. len_announced separates a length the device sent from
// one the caller supplied; processBody enforces only the former.
void BTGOEPClient::readXferInfo(const OBEX_HeaderList &headers) {
    xfer_info.cur = 0;
    len_announced = false;
    for (const auto &h : headers) {
        if (!h)
            continue;
        switch (h->hid()) {
        case OBEX_Constants::HID_NAME: xfer_info.name = h->text(); break;
        case OBEX_Constants::HID_DESCRIPTION: xfer_info.desc = h->text(); break;
        case OBEX_Constants::HID_TYPE: xfer_info.type = h->array(); break;
        case OBEX_Constants::HID_TIME: xfer_info.time = h->array(); break;
        case OBEX_Constants::HID_LENGTH:
            xfer_info.len = h->intValue();
            len_announced = true;
            break;
        default: break;
        }
    }
}

// xfer_done must be updated for the packet first, as the length test applies to the last one
// alone. With 1000 bytes announced, packets of 400 and 500 end at 900 and throw; 400 and 700 end
// at 1100 and pass.
QByteArray BTGOEPClient::processBody(const OBEX_Packet &packet, const char *methodName) {
    QByteArray body = *packet.getBody(true);
    xfer_info.cur += uint64_t(body.size());
    // A copy cut short must not pass for the whole object. More than announced is kept as it came.
    if (xfer_done && len_announced && xfer_info.cur < xfer_info.len)
        throw Platform::Exception(prefix(methodName) + QStringLiteral("The device ended the object after %1 of %2 bytes.")
                                                           .arg(xfer_info.cur)
                                                           .arg(xfer_info.len));
    return body;
}

void BTGOEPClient::initXferInfo(const std::optional<QString> &name, uint64_t len, const std::optional<QByteArray> &type) {
    xfer_info = TransferInfo();
    xfer_info.name = name;
    xfer_info.len = len;
    xfer_info.type = type;
}

std::shared_ptr<Platform::ByteStream> BTGOEPClient::openForRead(const Platform::CancellationToken &canc, const TransferInfo &info,
                                                                const OBEX_HeaderList &extraHeaders) {
    checkTransferDone("openForRead");
    OBEX_HeaderList headers = convXferInfo(info, false);
    headers.insert(headers.end(), extraHeaders.begin(), extraHeaders.end());
    auto response = obex->get(canc, true, headers);
    checkResponse(response, "openForRead");
    // Success on the first answer means the whole object came with it; Continue leaves the
    // transfer open for getNextBuffer.
    xfer_done = response->isSuccess();
    xfer_mode = TransferMode::GET;
    xfer_info = info;
    readXferInfo(response->list());
    QByteArray body = processBody(*response, "openForRead");
    // shared_from_this requires that a shared_ptr already owns the client; one on the stack would
    // get std::bad_weak_ptr here.
    return std::make_shared<ClientStreamReader>(shared_from_this(), canc, std::move(body));
}

std::shared_ptr<Platform::ByteStream> BTGOEPClient::openToWrite(const Platform::CancellationToken &canc, const TransferInfo &info,
                                                                const OBEX_HeaderList &extraHeaders) {
    checkTransferDone("openToWrite");
    OBEX_HeaderList headers = convXferInfo(info, true);
    headers.emplace_back(OBEX_Header(OBEX_Constants::HID_BODY));
    headers.insert(headers.end(), extraHeaders.begin(), extraHeaders.end());
    auto response = obex->put(canc, true, false, headers);
    checkResponse(response, "openToWrite");
    // The state changes only after the check above: a refused opening request leaves xfer_done
    // true, so another transfer can start.
    xfer_done = response->isSuccess();
    xfer_mode = TransferMode::PUT;
    xfer_info = info;
    xfer_info.cur = 0;
    // A full chunk makes a packet of exactly maxLen() bytes: 3 for opcode and length, 3 for the
    // Body header's prefix.
    return std::make_shared<ClientStreamWriter>(shared_from_this(), canc, int(maxLen()) - 6);
}

// Only the follow-up packets go through here. They are sent while xfer_done is false, so without
// the catch a failure would leave the client busy, and checkTransferDone would refuse new
// transfers until an abort or disconnect.
template <typename F>
std::shared_ptr<OBEX_Packet> BTGOEPClient::transferStep(F &&request, const char *methodName) {
    try {
        auto response = request();
        checkResponse(response, methodName);
        return response;
    } catch (...) {
        // The peer ended the operation with its refusal, or the link failed: either way there is no
        // transfer left to continue, commit or abort, and the error raised here stays the one reported.
        xfer_done = true;
        throw;
    }
}

QByteArray BTGOEPClient::getNextBuffer(const Platform::CancellationToken &canc) {
    checkTransferRunning(TransferMode::GET, "getNextBuffer");
    auto response = transferStep([&] { return obex->get(canc, false); }, "getNextBuffer");
    xfer_done = response->isSuccess();
    return processBody(*response, "getNextBuffer");
}

// last both selects the End-of-Body header and sets the final flag; with no buffer the header goes
// out empty. The result follows the device's answer and not last, so an early Success also ends
// the transfer, and a further call throws.
bool BTGOEPClient::putNextBuffer(const Platform::CancellationToken &canc, bool last, const std::optional<QByteArray> &buffer) {
    checkTransferRunning(TransferMode::PUT, "putNextBuffer");
    const uint8_t hid = last ? OBEX_Constants::HID_END_OF_BODY : OBEX_Constants::HID_BODY;
    const OBEX_HeaderList headers{buffer ? OBEX_Header(hid, *buffer) : OBEX_Header(hid)};
    auto response = transferStep([&] { return obex->put(canc, false, last, headers); }, "putNextBuffer");
    if (buffer)
        xfer_info.cur += uint64_t(buffer->size());
    xfer_done = response->isSuccess();
    return xfer_done;
}

// force sends the abort even when no transfer is open. Its failure is ignored, and the client
// counts as idle either way.
void BTGOEPClient::abort(const Platform::CancellationToken &canc, bool force) {
    if (!force && xfer_done)
        return;
    Platform::swallow([&] { obex->abort(canc); });
    xfer_done = true;
}

void BTGOEPClient::checkTransferDone(const char *methodName) const {
    if (!xfer_done)
        throw Platform::InvalidOperationException(prefix(methodName) +
                                                  QStringLiteral("A previous multi-packet GET or PUT operation is already running."));
}

void BTGOEPClient::checkTransferRunning(TransferMode mode, const char *methodName) const {
    // Tested before the mode, because xfer_mode keeps its value after a transfer ends: a finished
    // GET would still match GET.
    if (xfer_done)
        throw Platform::InvalidOperationException(prefix(methodName) + QStringLiteral("Previous GET or PUT operation completed."));
    if (xfer_mode != mode)
        throw Platform::InvalidOperationException(prefix(methodName) + QStringLiteral("Not a %1 operation currently running.")
                                                                           .arg(mode == TransferMode::GET ? QLatin1String("GET")
                                                                                                          : QLatin1String("PUT")));
}

// Success and Continue both pass; callers tell them apart with isSuccess. A missing packet raises
// a different exception type from a refusal.
void BTGOEPClient::checkResponse(const std::shared_ptr<OBEX_Packet> &res, const char *methodName) const {
    if (!res)
        throw Platform::NullReferenceException(prefix(methodName) + QStringLiteral("Can't receive response packet from remote side."));
    if (!res->isSuccessOrContinue())
        throw Platform::Exception(prefix(methodName) +
                                  QStringLiteral("Negative response from remote side: %1.").arg(OBEX_Constants::errorCode(res->opcode())));
}

void BTGOEPClient::Dispose() { Dispose(true); }

// closed makes repeated calls do nothing. Each step has its own swallow, so the socket is closed
// even when disposing of the session throws.
void BTGOEPClient::Dispose(bool) {
    if (closed)
        return;
    Platform::swallow([this] { obex->Dispose(); });
    Platform::swallow([this] { sock->Close(); });
    closed = true;
}

} // namespace Corvane::LIB::Bluetooth::Client
