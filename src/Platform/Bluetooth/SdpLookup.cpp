/*
 * Finds a service's RFCOMM channel by asking the remote SDP server over a short-lived session. The
 * address is checked first, then a search for the service's UUID returns records, and the first
 * one with a valid channel wins. The deleters above the lookup release the session and lists on
 * every way out, exceptions included.
 */
#include "Platform/Bluetooth/SdpLookup.h"

#include "Platform/Errors.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <cerrno>
#include <cstring>
#include <memory>

namespace Platform::Bluetooth {

namespace {

struct SessionClose {
    void operator()(sdp_session_t *s) const { sdp_close(s); }
};

// The response list owns its records.
struct ResponseFree {
    void operator()(sdp_list_t *l) const {
        sdp_list_free(l, [](void *record) { sdp_record_free(static_cast<sdp_record_t *>(record)); });
    }
};

// A protocol descriptor list is a list of lists of protocol entries.
struct ProtocolsFree {
    // Only the list nodes are freed: the protocol entries they point to belong to the service
    // record.
    void operator()(sdp_list_t *l) const {
        for (sdp_list_t *p = l; p; p = p->next)
            sdp_list_free(static_cast<sdp_list_t *>(p->data), nullptr);
        sdp_list_free(l, nullptr);
    }
};

struct ListFree {
    void operator()(sdp_list_t *l) const { sdp_list_free(l, nullptr); }
};

} // namespace

uint8_t SdpLookup::RfcommChannel(const QString &address, const RfcommServiceId &service) {
    const QByteArray a = address.toLatin1();
    bdaddr_t target{};
    if (bachk(a.constData()) < 0 || str2ba(a.constData(), &target) < 0)
        throw ArgumentException(QStringLiteral("SdpLookup::RfcommChannel - Invalid device address: %1.").arg(address));
    auto fail = [&](const QString &why) {
        return IOException(QStringLiteral("SdpLookup::RfcommChannel - No RFCOMM channel for service %1 on %2: %3")
                               .arg(service.ShortIdText(), address, why));
    };
    auto systemText = [](int err) { return QString::fromLocal8Bit(std::strerror(err)); };

    // The all-zero address lets the system choose the local adapter.
    const bdaddr_t any{};
    std::unique_ptr<sdp_session_t, SessionClose> session(sdp_connect(&any, &target, SDP_RETRY_IF_BUSY));
    if (!session)
        throw fail(systemText(errno));

    uuid_t uuid;
    sdp_uuid16_create(&uuid, uint16_t(service.AsShortId()));
    // The search and attribute lists point at the locals uuid and range, so these must outlive the
    // request and ListFree leaves them alone.
    std::unique_ptr<sdp_list_t, ListFree> search(sdp_list_append(nullptr, &uuid));
    // The upper 16 bits are the first attribute id and the lower 16 the last: 0x0000 to 0xffff
    // asks for all attributes.
    uint32_t range = 0x0000ffff;
    std::unique_ptr<sdp_list_t, ListFree> attributes(sdp_list_append(nullptr, &range));
    sdp_list_t *found = nullptr;
    if (sdp_service_search_attr_req(session.get(), search.get(), SDP_ATTR_REQ_RANGE, attributes.get(), &found) < 0) {
        // errno is saved first because freeing the list could change it.
        const int err = errno;
        ResponseFree()(found);
        throw fail(err ? systemText(err) : QStringLiteral("the device refused the service search"));
    }
    std::unique_ptr<sdp_list_t, ResponseFree> records(found);

    for (sdp_list_t *r = records.get(); r; r = r->next) {
        sdp_list_t *protos = nullptr;
        // A record without protocol descriptors is passed over; a later one may still hold a
        // channel.
        if (sdp_get_access_protos(static_cast<sdp_record_t *>(r->data), &protos) != 0)
            continue;
        std::unique_ptr<sdp_list_t, ProtocolsFree> owned(protos);
        const int channel = sdp_get_proto_port(protos, RFCOMM_UUID);
        // The port is 0 when the record does not list RFCOMM, which this range test rejects too.
        if (channel >= 1 && channel <= 30)
            return uint8_t(channel);
    }
    throw fail(QStringLiteral("the device does not offer the service over RFCOMM"));
}

} // namespace Platform::Bluetooth
