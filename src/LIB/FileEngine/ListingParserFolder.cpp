#include "LIB/FileEngine/ListingParserFolder.h"

#include "LIB/Bluetooth/OBEX/OBEX_Utily.h"
#include "LIB/FileEngine/FileItem.h"

#include <QLocale>

#include <limits>

namespace Corvane::LIB::FileEngine {

namespace {

using Bluetooth::OBEX::OBEX_Utily;

// The white space an integer may carry around it: tab to carriage return, and space.
bool isNumberWhite(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isContentTrim(QChar c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

template <typename Trimmed>
QStringView trim(QStringView text, Trimmed trimmed) {
    while (!text.isEmpty() && trimmed(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && trimmed(text.back()))
        text.chop(1);
    return text;
}

bool isWhiteSpaceOnly(QStringView text) {
    for (QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

} // namespace

int64_t ListingParserFolder::parseSize(QStringView value) {
    QStringView digits = trim(value, isNumberWhite);
    bool negative = false;
    if (!digits.isEmpty() && (digits[0] == u'+' || digits[0] == u'-')) {
        negative = digits[0] == u'-';
        digits = digits.sliced(1);
    } else if (!digits.isEmpty() && !digits[0].isDigit()) {
        // The current locale's own signs, where it spells them differently.
        const QLocale locale;
        if (const QString minus = locale.negativeSign(); digits.startsWith(minus)) {
            negative = true;
            digits = digits.sliced(minus.size());
        } else if (const QString plus = locale.positiveSign(); digits.startsWith(plus)) {
            digits = digits.sliced(plus.size());
        }
    }
    if (digits.isEmpty())
        return 0;
    // Accumulated as a negative number, so that the most negative value parses too.
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    int64_t result = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        const int digit = c.unicode() - u'0';
        if (result < (min + digit) / 10)
            return 0;
        result = result * 10 - digit;
    }
    if (!negative) {
        if (result == min)
            return 0;
        result = -result;
    }
    return result;
}

ItemInfo ListingParserFolder::parseEntry(ListingReader &xml, bool is_path) {
    std::optional<QString> name;
    std::optional<QString> perm;
    std::optional<QString> text;
    int64_t size = -1;
    QDateTime date = FileItem::MinimumDate();
    {
        // Held const, and let go before the reader moves on: either way the reader would copy its
        // list of attributes for every element.
        const QXmlStreamAttributes attributes = xml.xml().attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringView attr = attribute.qualifiedName();
            if (attr == ATTR_NAME)
                name = attribute.value().toString();
            else if (attr == ATTR_PERM)
                perm = xml.recurring(attribute.value());
            else if (attr == ATTR_SIZE)
                size = parseSize(attribute.value());
            else if (attr == ATTR_DATE) {
                // Read in place: the text lives only for the call, which keeps no copy.
                const QStringView value = attribute.value();
                OBEX_Utily::stringToTime(QString::fromRawData(value.data(), value.size()), date);
            }
        }
    }
    // A self-closing element reads as an empty content here.
    if (std::optional<QString> content = xml.readElementContent()) {
        // Only space, carriage return and line feed are trimmed: tabs around other text stay in it.
        const QStringView trimmed = trim(*content, isContentTrim);
        if (!isWhiteSpaceOnly(trimmed))
            text = trimmed.toString();
    }
    return ItemInfo(is_path, std::move(text), std::move(name), size, std::move(date), std::move(perm));
}

FileListingPtr ListingParserFolder::parseListing(const Platform::CancellationToken &canc,
                                                 const ListingReader::ItemFactory &createFileItem,
                                                 const Path &dst_path, Platform::ByteStream &input) {
    return ListingReader::parse(canc, input, dst_path, createFileItem,
                                [](ListingReader &xml) -> std::optional<ItemInfo> {
                                    const QStringView tag = xml.xml().qualifiedName();
                                    if (tag == TAG_FILE)
                                        return parseEntry(xml, false);
                                    if (tag == TAG_FOLDER)
                                        return parseEntry(xml, true);
                                    return std::nullopt;
                                });
}

} // namespace Corvane::LIB::FileEngine
