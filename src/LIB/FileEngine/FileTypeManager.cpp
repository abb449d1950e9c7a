/*
 * Maps a file extension to a category key through one hash table, filled from the constexpr lists
 * below. The first lookup builds the table: build passes each list with its key to add, which
 * inserts the extensions one by one and throws on a repeat. Later lookups only read. The lists are
 * checked twice, their lengths at compile time by the static_asserts and their uniqueness at run
 * time by add.
 */
#include "LIB/FileEngine/FileTypeManager.h"

#include "Platform/Errors.h"

#include <array>
#include <string_view>

namespace Corvane::LIB::FileEngine {

namespace {

using Ext = std::u16string_view;

// The categories, each with its exact extension count checked at compile time. An extension stands in
// one category only: the compressed-archive forms (gz, rar, 7z ...) are listed as "rich", not "archive".
constexpr auto CONTACT = std::to_array<Ext>({u"vcf", u"vcard"});
// Adding or removing an extension means changing the count under its list as well, or the build
// stops here.
static_assert(CONTACT.size() == 2);

// Entries are matched whole, so "jfif-tbni" and "x-png" count with their hyphens. This list's key
// is the one FileItemVirtualImage accepts.
constexpr auto IMAGE = std::to_array<Ext>({
    u"ico", u"gif", u"jpg", u"png", u"bm", u"bmp", u"dib", u"tif", u"tiff", u"tga", u"wbm", u"wbmp",
    u"jpeg", u"jps", u"mpo", u"pcx", u"cdr", u"rle", u"svgz", u"jp2", u"j2c", u"j2k", u"jpc", u"jpx",
    u"jif", u"jpe", u"mac", u"pcd", u"psd", u"xbm", u"emf", u"wmf", u"pct", u"pbm", u"psp", u"pspimage",
    u"fif", u"g3", u"jfif", u"jfif-tbni", u"pgm", u"pic", u"pict", u"pnm", u"ppm", u"qif", u"qti",
    u"qtif", u"ras", u"rast", u"rf", u"rgb", u"svf", u"svg", u"x-png", u"webp"});
static_assert(IMAGE.size() == 56);

constexpr auto AUDIO = std::to_array<Ext>({
    u"mp1", u"mp2", u"mp3", u"mpu", u"mpa", u"mpga", u"m4a", u"m4p", u"m4b", u"m4r", u"mka", u"aac",
    u"amr", u"awb", u"mid", u"midi", u"wav", u"wave", u"wma", u"mmf", u"xmf", u"mxmf", u"aif", u"aiff",
    u"aifc", u"ogg", u"oga", u"ac3", u"au", u"nrt", u"qcp", u"rmf", u"pmr", u"cmf", u"imy", u"emy",
    u"ra", u"ram", u"gsd", u"gsm", u"it", u"jam", u"kar", u"lam", u"mod", u"my", u"pfunk", u"rmi",
    u"rmm", u"rmp", u"rng", u"s3m", u"sid", u"snd"});
static_assert(AUDIO.size() == 54);

// The f4 forms all stand here, so "f4a" gives "video" while "m4a" gives "audio".
constexpr auto VIDEO = std::to_array<Ext>({
    u"3gp", u"3g2", u"3gpp", u"3gp2", u"3gpp2", u"mpg", u"mpeg", u"mp4", u"m4v", u"mkv", u"mk3d",
    u"flv", u"f4v", u"f4p", u"f4a", u"f4b", u"rm", u"rv", u"rmvb", u"wmv", u"asf", u"avi", u"mov",
    u"qt", u"qtc", u"afl", u"asx", u"avs", u"dif", u"dl", u"dv", u"dvi", u"fli", u"gl", u"isu",
    u"mjpg", u"movie", u"mv", u"scm"});
static_assert(VIDEO.size() == 39);

constexpr auto TEXT = std::to_array<Ext>({
    u"txt", u"nfo", u"log", u"tsv", u"ltx", u"lst", u"list", u"htm", u"html", u"htmls", u"htt", u"xml",
    u"xhtml", u"mhtml", u"shtml", u"css", u"url", u"kmz", u"kml", u"hta", u"acgi", u"bas", u"cs",
    u"cpp", u"c", u"cc", u"c++", u"cxx", u"h", u"hh", u"hpp", u"pl", u"pm", u"cgi", u"php", u"php3",
    u"php4", u"php5", u"ph3", u"ph4", u"ph5", u"java", u"jav", u"jsp", u"js", u"vbs", u"vbe", u"vb",
    u"asp", u"aspx", u"manifest", u"xaml", u"csproj", u"vbproj", u"vsmacros", u"rb", u"rbw", u"py",
    u"pyw", u"pyc", u"pyo", u"pyd", u"s", u"asm", u"lsp", u"pas", u"p", u"tcl", u"ini", u"inf",
    u"conf", u"config", u"cfg", u"reg", u"prop", u"properties", u"ins", u"isp"});
static_assert(TEXT.size() == 78);

// Related formats can carry different keys: "csv" and "mdb" are here, but "tsv" is in TEXT and
// "db" in OTHER.
constexpr auto RICH = std::to_array<Ext>({
    u"chm", u"hlp", u"fb2", u"epub", u"xmdf", u"lrs", u"lrf", u"lrx", u"cbr", u"cbz", u"cbt", u"cba",
    u"cb7", u"lit", u"mobi", u"azw", u"djvu", u"boo", u"book", u"pdf", u"ps", u"eps", u"epi", u"ai",
    u"epsf", u"epsi", u"dotx", u"dotm", u"dot", u"doc", u"docx", u"docm", u"odt", u"rt", u"rtf",
    u"rtx", u"wpd", u"wps", u"xls", u"xlsx", u"xlsm", u"csv", u"mdb", u"ods", u"xltx", u"xltm", u"xlt",
    u"ppt", u"pptx", u"pptm", u"ppsx", u"pps", u"ppsm", u"pwz", u"wri", u"gzip", u"gz", u"tgz", u"taz",
    u"rar", u"7z"});
static_assert(RICH.size() == 61);

constexpr auto ARCHIVE = std::to_array<Ext>({
    u"boz", u"cab", u"lha", u"lhz", u"lzh", u"lhx", u"arj", u"arc", u"ace", u"deb", u"pak", u"rpm",
    u"zoo", u"lzma", u"lzx", u"shar", u"z", u"tar", u"gtar", u"zip", u"acd", u"bz2", u"bz", u"tbz",
    u"tbz2", u"iso", u"img", u"bin", u"mdf", u"nrg", u"cdi", u"daa", u"dmg", u"b5i", u"bwi", u"pdi",
    u"uif", u"dump"});
static_assert(ARCHIVE.size() == 38);

constexpr auto SOFTWARE = std::to_array<Ext>({
    u"sis", u"sisx", u"swf", u"app", u"msc", u"hqx", u"apk", u"dex", u"odex", u"exe", u"com", u"scr",
    u"msi", u"pif", u"jar", u"jad", u"alx", u"cod", u"war", u"ear", u"class", u"lib", u"dll", u"ocx",
    u"so", u"a", u"la", u"library", u"dylib", u"cpl", u"sh", u"rc", u"bat", u"csh", u"ksh", u"mst",
    u"cmd", u"ws", u"wsf", u"bsh", u"el", u"hlb", u"plx", u"rexx", u"tcsh", u"zsh"});
static_assert(SOFTWARE.size() == 46);

constexpr auto CHECKSUM = std::to_array<Ext>({
    u"sfv", u"md5", u"md5sum", u"md5sums", u"sha", u"sha1", u"sha224", u"sha256", u"sha384", u"sha512",
    u"sha1sum", u"sha1sums"});
static_assert(CHECKSUM.size() == 12);

constexpr auto OTHER = std::to_array<Ext>({
    u"ttf", u"ttc", u"fon", u"fnt", u"font", u"fot", u"otf", u"pfm", u"pfb", u"thm", u"nth", u"utz",
    u"mif", u"sdt", u"col", u"scs", u"db", u"dat", u"bak", u"bk", u"idx", u"dbf", u"kdb", u"kdbx"});
static_assert(OTHER.size() == 24);

// N is deduced from the argument, so lists of different lengths share this one function. The check
// catches a repeat inside one list as well as across two.
template <std::size_t N>
void add(QHash<QString, QString> &lookup, const std::array<Ext, N> &extensions, const QString &key) {
    for (Ext extension : extensions) {
        // The length is passed because a string view promises no terminating null. The characters
        // are copied, so the table owns its keys.
        const QString text = QString::fromUtf16(extension.data(), qsizetype(extension.size()));
        // A repeated extension would silently move a type to another category: refuse it.
        if (lookup.contains(text))
            throw Platform::ArgumentException(
                QStringLiteral("An item with the same key has already been added. Key: %1").arg(text));
        lookup.insert(text, key);
    }
}

} // namespace

QHash<QString, QString> FileTypeManager::build() {
    QHash<QString, QString> lookup;
    // The list sizes add up to this number: 2 + 56 + 54 + 39 + 78 + 61 + 38 + 46 + 12 + 24 = 410.
    // The table therefore need not grow while it fills; a wrong number would cost time or memory,
    // not correctness.
    lookup.reserve(410);
    add(lookup, CONTACT, CONTACT_KEY);
    add(lookup, IMAGE, IMAGE_KEY);
    add(lookup, AUDIO, AUDIO_KEY);
    add(lookup, VIDEO, VIDEO_KEY);
    add(lookup, TEXT, TEXT_KEY);
    add(lookup, RICH, RICH_KEY);
    add(lookup, ARCHIVE, ARCHIVE_KEY);
    add(lookup, SOFTWARE, SOFTWARE_KEY);
    add(lookup, CHECKSUM, CHECKSUM_KEY);
    add(lookup, OTHER, OTHER_KEY);
    return lookup;
}

// If build throws, the static stays uninitialised: the exception reaches the caller of lookup, and
// the next call builds again. A finished table is handed out by reference, without a copy.
const QHash<QString, QString> &FileTypeManager::LOOKUP() {
    // Built once, thread-safely, on the first lookup; never changed afterwards.
    static const QHash<QString, QString> lookup = build();
    return lookup;
}

// An exact match decides: "gz" gives "rich", "xyz" stands in no list and gives "file", and "JPG"
// gives "file" too, because the stored keys are lower case.
std::optional<QString> FileTypeManager::lookup(const std::optional<QString> &extension) {
    if (!extension)
        return std::nullopt;
    const auto &table = LOOKUP();
    // One search serves both the test and the value. The end iterator must not be dereferenced, so
    // a miss is answered with the generic key.
    const auto it = table.constFind(*extension);
    return it == table.constEnd() ? GENERIC_KEY : *it;
}

} // namespace Corvane::LIB::FileEngine
