/*
 * Lets a holder that wants sole ownership use a shared stream by forwarding calls to it.
 * Destroying the wrapper disposes the shared stream even while others still hold pointers to it.
 */
#include "Platform/SharedByteStream.h"

#include "Platform/Errors.h"

namespace Platform {

std::unique_ptr<ByteStream> SharedByteStream::own(std::shared_ptr<ByteStream> stream) {
    if (!stream)
        return nullptr;
    return std::make_unique<SharedByteStream>(std::move(stream));
}

SharedByteStream::SharedByteStream(std::shared_ptr<ByteStream> stream) : m_stream(std::move(stream)) {
    if (!m_stream)
        throw ArgumentNullException(QStringLiteral("stream"));
}

SharedByteStream::~SharedByteStream() {
    swallow([this] { Dispose(); });
}

// Disposal is forwarded, so the shared stream must itself know by then that it was abandoned.
void SharedByteStream::Abandon() {
    ByteStream::Abandon();
    m_stream->Abandon();
}

} // namespace Platform
