/*
 * Turns response codes into message text. errorCode looks the value up through codeName and
 * appends the number formatted by hex2, so even an unlisted code stays identifiable in a message.
 * hex2 also formats header identifiers for the errors raised in OBEX_Header. Nothing here keeps
 * state, so the calls need no order.
 */
#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"

namespace Corvane::LIB::Bluetooth::OBEX {

namespace {

// Returns a string literal, which the caller need not free, or nullptr for an unlisted value,
// which the caller must test for. The whole 32-bit value is compared, final bit included: 0xC4 is
// found, while 0x44 and 0x1C4 are not.
const char *codeName(int32_t code) {
    switch (code) {
    case OBEX_Constants::RES_CONTINUE: return "CONTINUE";
    case OBEX_Constants::RES_SUCCESS: return "SUCCESS";
    case OBEX_Constants::RES_CREATED: return "CREATED";
    case OBEX_Constants::RES_ACCEPTED: return "ACCEPTED";
    case OBEX_Constants::RES_NON_AUTHORITATIVE_INFORMATION: return "NON AUTHORITATIVE INFORMATION";
    case OBEX_Constants::RES_NO_CONTENT: return "NO CONTENT";
    case OBEX_Constants::RES_RESET_CONTENT: return "RESET CONTENT";
    case OBEX_Constants::RES_PARTIAL_CONTENT: return "PARTIAL CONTENT";
    case OBEX_Constants::RES_MULTIPLE_CHOICES: return "MULTIPLE CHOICES";
    case OBEX_Constants::RES_MOVED_PERMANENTLY: return "MOVED PERMANENTLY";
    case OBEX_Constants::RES_MOVED_TEMPORARILY: return "MOVED TEMPORARILY";
    case OBEX_Constants::RES_SEE_OTHER: return "SEE OTHER";
    case OBEX_Constants::RES_NOT_MODIFIED: return "NOT MODIFIED";
    case OBEX_Constants::RES_USE_PROXY: return "USE PROXY";
    case OBEX_Constants::RES_BAD_REQUEST: return "BAD REQUEST";
    case OBEX_Constants::RES_UNAUTHORIZED: return "UNAUTHORIZED";
    case OBEX_Constants::RES_PAYMENT_REQUIRED: return "PAYMENT REQUIRED";
    case OBEX_Constants::RES_FORBIDDEN: return "FORBIDDEN";
    case OBEX_Constants::RES_NOT_FOUND: return "NOT FOUND";
    case OBEX_Constants::RES_METHOD_NOT_ALLOWED: return "METHOD NOT ALLOWED";
    case OBEX_Constants::RES_NOT_ACCEPTABLE: return "NOT ACCEPTABLE";
    case OBEX_Constants::RES_PROXY_AUTHENTICATION_REQUIRED: return "PROXY AUTHENTICATION REQUIRED";
    case OBEX_Constants::RES_REQUEST_TIMEOUT: return "REQUEST TIMEOUT";
    case OBEX_Constants::RES_CONFLICT: return "CONFLICT";
    case OBEX_Constants::RES_GONE: return "GONE";
    case OBEX_Constants::RES_LENGTH_REQUIRED: return "LENGTH REQUIRED";
    case OBEX_Constants::RES_PRECONDITION_FAILED: return "PRECONDITION FAILED";
    case OBEX_Constants::RES_REQUESTED_ENTITY_TOO_LARGE: return "REQUESTED ENTITY TOO LARGE";
    case OBEX_Constants::RES_REQUESTED_URL_TOO_LARGE: return "REQUESTED URL TOO LARGE";
    case OBEX_Constants::RES_UNSUPPORTED_MEDIA_FILE: return "UNSUPPORTED MEDIA FILE";
    case OBEX_Constants::RES_INTERNAL_SERVER_ERROR: return "INTERNAL SERVER ERROR";
    case OBEX_Constants::RES_NOT_IMPLEMENTED: return "NOT IMPLEMENTED";
    case OBEX_Constants::RES_BAD_GATEWAY: return "BAD GATEWAY";
    case OBEX_Constants::RES_SERVICE_UNAVAILABLE: return "SERVICE UNAVAILABLE";
    case OBEX_Constants::RES_GATEWAY_TIMEOUT: return "GATEWAY TIMEOUT";
    case OBEX_Constants::RES_HTTP_VERSION_NOT_SUPPORTED: return "HTTP VERSION NOT SUPPORTED";
    case OBEX_Constants::RES_DATABASE_FULL: return "DATABASE FULL";
    case OBEX_Constants::RES_DATABASE_LOCKED: return "DATABASE LOCKED";
    // A response code added to the header also needs a case above, or its messages read UNKNOWN.
    default: return nullptr;
    }
}

} // namespace

// The null name is replaced before a QLatin1String is made from it. For example, -1 gives "UNKNOWN
// (0xFFFFFFFF)".
QString OBEX_Constants::errorCode(int32_t code) {
    const char *name = codeName(code);
    // A negative value shows its two's-complement form.
    return QStringLiteral("%1 (0x%2)").arg(name ? QLatin1String(name) : QLatin1String("UNKNOWN"), hex2(uint32_t(code)));
}

QString OBEX_Constants::hex2(uint32_t value) {
    // Padding only widens and never cuts: 5 becomes "05", while 0x1F4 stays "1F4".
    return QString::number(value, 16).toUpper().rightJustified(2, u'0');
}

} // namespace Corvane::LIB::Bluetooth::OBEX
