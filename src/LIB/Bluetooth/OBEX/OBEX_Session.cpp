#include "LIB/Bluetooth/OBEX/OBEX_Session.h"

#include "Platform/Errors.h"

namespace Corvane::LIB::Bluetooth::OBEX {

namespace {

const std::shared_ptr<Platform::StreamSocket> &requireSocket(const std::shared_ptr<Platform::StreamSocket> &socket) {
    if (!socket)
        throw Platform::ArgumentNullException(QStringLiteral("OBEX_Session::<ctor> - Input socket is null."));
    return socket;
}

} // namespace

// The reader and writer are fixed to big-endian integers and UTF-16 big-endian text, and their loads
// complete with whatever bytes have arrived: the configuration OBEX needs.
OBEX_Session::OBEX_Session(const std::shared_ptr<Platform::StreamSocket> &socket)
    : sock(requireSocket(socket)), dr(std::make_unique<Platform::DataReader>(socket->InputStream())),
      dw(std::make_unique<Platform::DataWriter>(socket->OutputStream())) {
    sock->SetReceiveTimeout(RESPONSE_TIMEOUT);
}

OBEX_Session::~OBEX_Session() {
    Platform::swallow([this] { Dispose(); });
}

void OBEX_Session::Dispose() { Dispose(true); }

void OBEX_Session::Dispose(bool) {
    if (closed)
        return;
    Platform::swallow([this] { dr->Close(); });
    Platform::swallow([this] { dw->Close(); });
    closed = true;
}

} // namespace Corvane::LIB::Bluetooth::OBEX
