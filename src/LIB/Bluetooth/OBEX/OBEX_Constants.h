/*
 * Gives names to the byte values that OBEX packets carry and declares the helpers that print them.
 * Request opcodes and response codes both travel as a packet's first byte, while header
 * identifiers start each header inside it. These are separate number spaces, so one value can
 * occur in two of them: 0xC3 is both HID_LENGTH and RES_FORBIDDEN, and only its position in the
 * packet tells which is meant.
 */
#pragma once

#include <QString>
#include <cstdint>

namespace Corvane::LIB::Bluetooth::OBEX {

// Opcodes, header identifiers and response codes of OBEX, client side.
class OBEX_Constants {
public:
    OBEX_Constants() = delete;

    // The major version is in the high four bits and the minor in the low four, so 0x10 means 1.0.
    static constexpr uint8_t OBEX_VERSION = 0x10;
    static constexpr uint8_t OBEX_FLAGS = 0x00;
    static constexpr uint16_t OBEX_MIN_PACKET = 255;
    // The largest value the 16-bit packet length field can hold. OBEX_Packet::write refuses a
    // larger total, since 65536 would be cut to 0 in that field.
    static constexpr uint16_t OBEX_MAX_PACKET = 65535;

    static constexpr uint8_t REQ_CONNECT = 0x80;
    static constexpr uint8_t REQ_DISCONNECT = 0x81;
    // The top bit, 0x80, is the final bit, which marks the last packet of a request: 0x02 with it
    // becomes 0x82, and likewise 0x03 becomes 0x83 for GET.
    static constexpr uint8_t REQ_PUT = 0x02;
    static constexpr uint8_t REQ_PUT_FINAL = 0x82;
    static constexpr uint8_t REQ_GET = 0x03;
    static constexpr uint8_t REQ_GET_FINAL = 0x83;
    static constexpr uint8_t REQ_SETPATH = 0x85;
    static constexpr uint8_t REQ_ABORT = 0xFF;

    // The two top bits of an identifier fix how its value is encoded, so a number can't be changed
    // freely: 0x01 >> 6 is 0 (text), 0x42 >> 6 is 1 (byte array) and 0xC3 >> 6 is 3 (four-byte
    // integer).
    static constexpr uint8_t HID_COUNT = 0xC0;
    static constexpr uint8_t HID_NAME = 0x01;
    static constexpr uint8_t HID_TYPE = 0x42;
    static constexpr uint8_t HID_LENGTH = 0xC3;
    // Both time identifiers share their low six bits and differ in kind: 0x44 holds a byte array,
    // 0xC4 a four-byte integer.
    static constexpr uint8_t HID_TIME = 0x44;
    static constexpr uint8_t HID_TIME_OLD = 0xC4;
    static constexpr uint8_t HID_DESCRIPTION = 0x05;
    static constexpr uint8_t HID_TARGET = 0x46;
    static constexpr uint8_t HID_HTTP = 0x47;
    static constexpr uint8_t HID_BODY = 0x48;
    static constexpr uint8_t HID_END_OF_BODY = 0x49;
    static constexpr uint8_t HID_WHO = 0x4A;
    static constexpr uint8_t HID_CONNECTION_ID = 0xCB;
    static constexpr uint8_t HID_APPLICATION_PARAMETERS = 0x4C;
    static constexpr uint8_t HID_AUTHENTICATE_CHALLENGE = 0x4D;
    static constexpr uint8_t HID_AUTHENTICATE_RESPONSE = 0x4E;
    static constexpr uint8_t HID_OBJECTCLASS = 0x4F;

    // Response codes are listed with the final bit set, because they are compared with the whole
    // first byte of a packet. Without that bit most follow HTTP, with the hundreds in the high
    // digit: 0xC4 becomes 0x44, for 404, and 0xCF becomes 0x4F, for 415.
    static constexpr uint8_t RES_CONTINUE = 0x90;
    static constexpr uint8_t RES_SUCCESS = 0xA0;
    static constexpr uint8_t RES_CREATED = 0xA1;
    static constexpr uint8_t RES_ACCEPTED = 0xA2;
    static constexpr uint8_t RES_NON_AUTHORITATIVE_INFORMATION = 0xA3;
    static constexpr uint8_t RES_NO_CONTENT = 0xA4;
    static constexpr uint8_t RES_RESET_CONTENT = 0xA5;
    static constexpr uint8_t RES_PARTIAL_CONTENT = 0xA6;
    static constexpr uint8_t RES_MULTIPLE_CHOICES = 0xB0;
    static constexpr uint8_t RES_MOVED_PERMANENTLY = 0xB1;
    static constexpr uint8_t RES_MOVED_TEMPORARILY = 0xB2;
    static constexpr uint8_t RES_SEE_OTHER = 0xB3;
    static constexpr uint8_t RES_NOT_MODIFIED = 0xB4;
    static constexpr uint8_t RES_USE_PROXY = 0xB5;
    static constexpr uint8_t RES_BAD_REQUEST = 0xC0;
    static constexpr uint8_t RES_UNAUTHORIZED = 0xC1;
    static constexpr uint8_t RES_PAYMENT_REQUIRED = 0xC2;
    static constexpr uint8_t RES_FORBIDDEN = 0xC3;
    static constexpr uint8_t RES_NOT_FOUND = 0xC4;
    static constexpr uint8_t RES_METHOD_NOT_ALLOWED = 0xC5;
    static constexpr uint8_t RES_NOT_ACCEPTABLE = 0xC6;
    static constexpr uint8_t RES_PROXY_AUTHENTICATION_REQUIRED = 0xC7;
    static constexpr uint8_t RES_REQUEST_TIMEOUT = 0xC8;
    static constexpr uint8_t RES_CONFLICT = 0xC9;
    static constexpr uint8_t RES_GONE = 0xCA;
    static constexpr uint8_t RES_LENGTH_REQUIRED = 0xCB;
    static constexpr uint8_t RES_PRECONDITION_FAILED = 0xCC;
    static constexpr uint8_t RES_REQUESTED_ENTITY_TOO_LARGE = 0xCD;
    static constexpr uint8_t RES_REQUESTED_URL_TOO_LARGE = 0xCE;
    static constexpr uint8_t RES_UNSUPPORTED_MEDIA_FILE = 0xCF;
    static constexpr uint8_t RES_INTERNAL_SERVER_ERROR = 0xD0;
    static constexpr uint8_t RES_NOT_IMPLEMENTED = 0xD1;
    static constexpr uint8_t RES_BAD_GATEWAY = 0xD2;
    static constexpr uint8_t RES_SERVICE_UNAVAILABLE = 0xD3;
    static constexpr uint8_t RES_GATEWAY_TIMEOUT = 0xD4;
    static constexpr uint8_t RES_HTTP_VERSION_NOT_SUPPORTED = 0xD5;
    // The two database codes have no HTTP counterpart.
    static constexpr uint8_t RES_DATABASE_FULL = 0xE0;
    static constexpr uint8_t RES_DATABASE_LOCKED = 0xE1;

    // The text of a response code, such as "NOT FOUND (0xC4)"; "UNKNOWN (0x..)" for any other value.
    static QString errorCode(int32_t code);
    // A value as upper-case hexadecimal of at least two digits, as the messages show codes and ids.
    static QString hex2(uint32_t value);
};

} // namespace Corvane::LIB::Bluetooth::OBEX
