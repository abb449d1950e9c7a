/*
 * Checks service identifiers and rewrites them in one canonical form. TryParse does the work: it
 * splits a text into scheme, authority and service id, validates each with the small helpers
 * before it, and fills in host, port, a 64-bit address number and the canonical text. Parse is the
 * same with an exception in place of the error text. Other code compares identifiers by their
 * text, so spellings of one endpoint that differ in case or leading zeros of the port must come
 * out equal.
 */
#include "Platform/Bluetooth/ServiceIdentifier.h"

#include "Platform/Errors.h"

#include <QList>
#include <algorithm>
#include <arpa/inet.h>

namespace Platform::Bluetooth {

namespace {

const QString RfcommScheme = QStringLiteral("obex-rfcomm://");
const QString TcpScheme = QStringLiteral("obex-tcp://");

// ASCII only, unlike QChar's own digit test, which accepts digits of other scripts.
bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Expects a character that passed isHex. The 0x20 bit folds upper case to lower: B (0x42) becomes
// b (0x62), which gives 1 + 10 = 11.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    return u <= u'9' ? u - u'0' : (u | 0x20) - u'a' + 10;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Only the characters a numeric IPv4 or IPv6 address is written with, so that no NUL or other
// byte can end the text early for inet_pton.
bool isAddressText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isHex(c) || c == u'.' || c == u':'; });
}

// A decimal number of at most digits digits within [low, high]; no sign, no blanks.
std::optional<uint32_t> decimal(QStringView text, int digits, uint32_t low, uint32_t high) {
    // The length limit also keeps value from overflowing: callers allow at most 5 digits, so it
    // stays at or below 99999. Leading zeros are accepted, so 07 is 7.
    if (text.isEmpty() || text.size() > digits)
        return std::nullopt;
    uint32_t value = 0;
    for (QChar c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + uint32_t(c.unicode() - u'0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// "AA:BB:CC:DD:EE:FF" in either case → the upper-case text and its 48-bit number.
std::optional<std::pair<QString, uint64_t>> deviceAddress(QStringView text) {
    if (text.size() != 17)
        return std::nullopt;
    uint64_t value = 0;
    for (int i = 0; i < 17; ++i) {
        const QChar c = text[i];
        // Positions 2, 5, 8, 11 and 14 hold the colons. The other twelve characters add four bits
        // each, 48 in all: 00:00:00:00:01:0A gives 0x10A.
        if (i % 3 == 2) {
            if (c != u':')
                return std::nullopt;
            continue;
        }
        if (!isHex(c))
            return std::nullopt;
        value = (value << 4) | uint64_t(hexValue(c));
    }
    return std::make_pair(text.toString().toUpper(), value);
}

// A host name of letters, digits and hyphens in dot-separated labels, as DNS allows it.
bool isHostName(QStringView host) {
    if (host.isEmpty() || host.size() > 253)
        return false;
    bool onlyDigitsAndDots = true;
    for (QStringView label : host.split(u'.')) {
        // An empty label also rules out a leading, doubled or trailing dot.
        if (label.isEmpty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-')
            return false;
        for (QChar c : label) {
            const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
            if (!letter && !isDigit(c) && c != u'-')
                return false;
            if (!isDigit(c))
                onlyDigitsAndDots = false;
        }
    }
    // "127.1" or "10.0.0.256" would reach the resolver as a number in some legacy form or not at all:
    // a numeric host must be a plain dotted IPv4 address, which is checked separately.
    return !onlyDigitsAndDots;
}

// The 64-bit FNV-1a hash; the multiplication wraps by design. It depends on the bytes alone, so
// the same endpoint gets the same number in every run.
uint64_t fnv1a(const QByteArray &bytes) {
    uint64_t h = 14695981039346656037ull;
    for (char c : bytes) {
        // Without the cast a negative char would be sign-extended and flip the upper bits as well.
        h ^= uint8_t(c);
        h *= 1099511628211ull;
    }
    return h;
}

const char *const ExpectedForms = "expected obex-rfcomm://AA:BB:CC:DD:EE:FF/1106, "
                                  "obex-rfcomm://AA:BB:CC:DD:EE:FF:channel/1106 or obex-tcp://host:port/1106";

} // namespace

// The error text is written only on failure, and error may be null. Each check returns through
// fail, so a partly filled id never gets out.
std::optional<ServiceIdentifier> ServiceIdentifier::TryParse(const QString &text, QString *error) {
    auto fail = [&](const QString &why) -> std::optional<ServiceIdentifier> {
        if (error)
            *error = QStringLiteral("Invalid service identifier \"%1\": %2.").arg(text, why);
        return std::nullopt;
    };

    ServiceIdentifier id;
    QStringView rest;
    // The scheme is matched case-sensitively.
    if (text.startsWith(RfcommScheme)) {
        id.m_kind = Kind::Rfcomm;
        rest = QStringView(text).mid(RfcommScheme.size());
    } else if (text.startsWith(TcpScheme)) {
        id.m_kind = Kind::Tcp;
        rest = QStringView(text).mid(TcpScheme.size());
    } else {
        return fail(QLatin1String(ExpectedForms));
    }

    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0)
        return fail(QStringLiteral("the service id is missing (%1)").arg(QLatin1String(ExpectedForms)));
    const QStringView authority = rest.first(slash);
    // Everything after the first slash is the service id, so a further path such as 1106/x fails
    // the length test below.
    const QStringView service = rest.mid(slash + 1);

    // The service: four hex digits naming one of the three OBEX services.
    bool known = service.size() == 4 && std::all_of(service.begin(), service.end(), isHex);
    if (known) {
        const uint32_t shortId = service.toUInt(nullptr, 16);
        known = shortId == RfcommServiceId::ObexObjectPushShortId || shortId == RfcommServiceId::ObexFileTransferShortId ||
                shortId == RfcommServiceId::PhoneBookAccessPseShortId;
        id.m_service = RfcommServiceId::FromShortId(shortId);
    }
    if (!known)
        return fail(QStringLiteral("the service id must be 1105 (Object Push), 1106 (Folder Browsing) or 112F "
                                   "(Phone Book Access)"));

    if (id.m_kind == Kind::Rfcomm) {
        // The length is capped because first() must not be asked for more than the view holds; a
        // shorter authority then fails in deviceAddress.
        const auto address = deviceAddress(authority.first(std::min<qsizetype>(authority.size(), 17)));
        if (!address || (authority.size() > 17 && authority[17] != u':'))
            return fail(QStringLiteral("the device address must be six pairs of hex digits separated by colons"));
        id.m_host = address->first;
        id.m_address = address->second;
        if (authority.size() > 17) {
            // Index 17 is the colon, so the channel starts at 18. A trailing colon with nothing
            // after it is an error, not a missing channel.
            const auto channel = decimal(authority.mid(18), 2, 1, 30);
            if (!channel)
                return fail(QStringLiteral("the RFCOMM channel after the device address must be a number from 1 to 30"));
            id.m_port = uint16_t(*channel);
        }
        // Built from the parsed values, not the input: aa:bb:cc:dd:ee:ff:07/112f becomes
        // AA:BB:CC:DD:EE:FF:7/112F after the scheme.
        id.m_text = RfcommScheme + id.m_host + (id.m_port ? QStringLiteral(":%1").arg(id.m_port) : QString()) +
                    u'/' + id.m_service.ShortIdText();
        return id;
    }

    // TCP: host:port, the host an IPv4 address, a bracketed IPv6 address or a host name.
    const qsizetype colon = authority.lastIndexOf(u':');
    // The last colon separates the port, so the colons of an IPv6 host stay in the host: [::1]:650
    // splits into [::1] and 650. A bare ::1 splits into the host :: and port 1, and that host is
    // refused below.
    if (colon < 0)
        return fail(QStringLiteral("the port is missing after the host"));
    const QStringView host = authority.first(colon);
    const auto port = decimal(authority.mid(colon + 1), 5, 1, 65535);
    if (!port)
        return fail(QStringLiteral("the port must be a number from 1 to 65535"));
    id.m_port = uint16_t(*port);

    in_addr v4{};
    in6_addr v6{};
    QString canonicalHost;
    // More than two characters means there is something between the brackets.
    const bool inBrackets = host.size() > 2 && host.front() == u'[' && host.back() == u']';
    const QStringView bracketed = inBrackets ? host.sliced(1, host.size() - 2) : QStringView();
    if (!bracketed.isEmpty() && isAddressText(bracketed) &&
        ::inet_pton(AF_INET6, bracketed.toLatin1().constData(), &v6) == 1) {
        char buffer[INET6_ADDRSTRLEN];
        ::inet_ntop(AF_INET6, &v6, buffer, sizeof buffer);
        // The address is written back from its binary form, so [0:0:0:0:0:0:0:1] and [::1] both
        // give the host ::1. m_host has no brackets; the canonical text needs them to set off the
        // port.
        id.m_host = QString::fromLatin1(buffer);
        canonicalHost = u'[' + id.m_host + u']';
    } else if (isAddressText(host) && ::inet_pton(AF_INET, host.toLatin1().constData(), &v4) == 1) {
        id.m_host = host.toString();
        canonicalHost = id.m_host;
        id.m_address = (uint64_t(ntohl(v4.s_addr)) << 16) | id.m_port;
    } else if (isHostName(host)) {
        // DNS names ignore case, so lower case gives PC and pc the same text and hash.
        id.m_host = host.toString().toLower();
        canonicalHost = id.m_host;
    } else {
        return fail(QStringLiteral("the host must be an IPv4 address, a bracketed IPv6 address or a host name"));
    }
    // Still 0 only for IPv6 addresses and host names, which do not fit the 48-bit layout; they get
    // a hash of the canonical host and port instead.
    if (id.m_address == 0)
        id.m_address = fnv1a((canonicalHost + u':' + QString::number(id.m_port)).toUtf8());
    id.m_text = TcpScheme + canonicalHost + u':' + QString::number(id.m_port) + u'/' + id.m_service.ShortIdText();
    return id;
}

ServiceIdentifier ServiceIdentifier::Parse(const QString &text) {
    QString error;
    if (auto id = TryParse(text, &error))
        return *id;
    throw FormatException(error);
}

QString ServiceIdentifier::HostAndPort() const {
    // An RFCOMM address contains colons too, so the kind is tested as well: only an IPv6 host gets
    // its brackets back, as in [::1]:650.
    const QString host = m_host.contains(u':') && IsTcp() ? u'[' + m_host + u']' : m_host;
    return host + u':' + QString::number(m_port);
}

} // namespace Platform::Bluetooth
