#include "GUI/Ostrel/Settings.h"

#include <cmath>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include "GUI/Xtra/Sys.h"
#include "LIB/Bluetooth/BTSettings.h"
#include "Platform/Errors.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/Storage/FileIO.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::GUI::Ostrel {

using LIB::Bluetooth::BTSettings;
using LIB::Bluetooth::EVCard;
using Platform::Storage::ApplicationData;
using Platform::Storage::FileIO;

namespace {

// The file has the array form of a data-contract serializer: every value an "anyType" whose "i:type"
// names its contract, a qualified name resolved through the namespaces declared around it.
const QString ARRAYS_NS = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
const QString INSTANCE_NS = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString SCHEMA_NS = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString CONTRACT_BASE = QStringLiteral("http://schemas.datacontract.org/2004/07/");
const QString GUI_NS = CONTRACT_BASE + QStringLiteral("Corvane.GUI.Ostrel");
const QString BLUETOOTH_NS = CONTRACT_BASE + QStringLiteral("Corvane.LIB.Bluetooth");
const QString ROOT = QStringLiteral("ArrayOfanyType");
const QString ELEMENT = QStringLiteral("anyType");
const QString DOUBLE = QStringLiteral("double");
const QString BOOLEAN = QStringLiteral("boolean");
const QString TRISTATE = QStringLiteral("Settings.TriState");
const QString EVCARD = QStringLiteral("EVCard");

// A real settings file is well under a kilobyte; anything this large is not one and is not read whole.
constexpr uint64_t MAX_FILE_SIZE = 64 * 1024;

const QString TRISTATE_NAMES[] = {QStringLiteral("AUTO"), QStringLiteral("ENABLED"), QStringLiteral("DISABLED")};
const QString EVCARD_NAMES[] = {QStringLiteral("VCARD21"), QStringLiteral("VCARD30")};

// The value kind each index holds, as the index of its alternative in Settings::Value.
constexpr size_t KIND_OF[Settings::COUNT] = {0, 0, 1, 1, 2, 3, 0};

QString trimXmlSpace(const QString &text) {
    const auto space = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    qsizetype from = 0, to = text.size();
    while (from < to && space(text[from]))
        ++from;
    while (to > from && space(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

template <size_t N>
int nameIndex(const QString (&names)[N], const QString &text) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == text)
            return int(i);
    return -1;
}

// The schema's lexical form of a finite double (its "INF" and "NaN" are no settings).
std::optional<double> parseDouble(const QString &text) {
    static const QRegularExpression form(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok); // always the C locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The value that text holds as the contract (namespace, name); nothing for an unknown contract or
// a text that is no member of it.
std::optional<Settings::Value> parseValue(const QString &ns, const QString &name, const QString &rawText) {
    const QString text = trimXmlSpace(rawText);
    if (ns == SCHEMA_NS && name == DOUBLE) {
        if (const auto value = parseDouble(text))
            return Settings::Value(*value);
    } else if (ns == SCHEMA_NS && name == BOOLEAN) {
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return Settings::Value(true);
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return Settings::Value(false);
    } else if (ns == GUI_NS && name == TRISTATE) {
        if (const int i = nameIndex(TRISTATE_NAMES, text); i >= 0)
            return Settings::Value(Settings::TriState(i));
    } else if (ns == BLUETOOTH_NS && name == EVCARD) {
        if (const int i = nameIndex(EVCARD_NAMES, text); i >= 0)
            return Settings::Value(EVCard(i));
    }
    return std::nullopt;
}

// The namespace a prefix stands for among the declarations in scope (innermost first); the empty
// prefix is the default namespace.
std::optional<QString> resolvePrefix(const std::vector<QXmlStreamNamespaceDeclarations> &scopes,
                                     const QString &prefix) {
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope)
        for (const QXmlStreamNamespaceDeclaration &declaration : *scope)
            if (declaration.prefix() == prefix)
                return declaration.namespaceUri().toString();
    return std::nullopt;
}

// Reads the array's items; nothing unless the document is exactly the array and nothing else.
std::optional<std::vector<Settings::Item>> readArray(const QString &text) {
    QXmlStreamReader xml(text);
    std::vector<QXmlStreamNamespaceDeclarations> scopes;
    std::vector<Settings::Item> items;
    enum { BeforeRoot, InRoot, InItem, AfterRoot } state = BeforeRoot;
    QString contractNs, contractName, content;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::EndDocument:
            break;
        case QXmlStreamReader::Characters:
            if (state == InItem)
                content += xml.text();
            else if (!xml.isWhitespace())
                return std::nullopt;
            break;
        case QXmlStreamReader::StartElement: {
            scopes.push_back(xml.namespaceDeclarations());
            const QXmlStreamAttributes attributes = xml.attributes(); // without the declarations
            if (xml.namespaceUri() != ARRAYS_NS)
                return std::nullopt;
            if (state == BeforeRoot) {
                if (xml.name() != ROOT || !attributes.isEmpty())
                    return std::nullopt;
                state = InRoot;
                break;
            }
            // Only items, each typed and nothing else: no nil item, no nested element, no other
            // attribute. The count is bounded before anything is kept.
            if (state != InRoot || xml.name() != ELEMENT || attributes.size() != 1 ||
                attributes[0].namespaceUri() != INSTANCE_NS || attributes[0].name() != QLatin1String("type") ||
                items.size() >= size_t(Settings::COUNT))
                return std::nullopt;
            const QString type = trimXmlSpace(attributes[0].value().toString());
            const qsizetype colon = type.indexOf(QLatin1Char(':'));
            const QString prefix = colon < 0 ? QString() : type.left(colon);
            contractName = type.mid(colon + 1);
            const auto ns = resolvePrefix(scopes, prefix);
            if (!ns || contractName.isEmpty() || contractName.contains(QLatin1Char(':')))
                return std::nullopt;
            contractNs = *ns;
            content.clear();
            state = InItem;
            break;
        }
        case QXmlStreamReader::EndElement:
            scopes.pop_back();
            if (state == InItem) {
                const auto value = parseValue(contractNs, contractName, content);
                if (!value)
                    return std::nullopt;
                items.push_back(Settings::Box(*value));
                state = InRoot;
            } else {
                state = AfterRoot;
            }
            break;
        default: // a DTD (entities have no place here), a processing instruction, an unresolved entity
            return std::nullopt;
        }
    }
    if (xml.hasError() || state != AfterRoot)
        return std::nullopt;
    return items;
}

QString valueText(const Settings::Value &value) {
    struct {
        QString operator()(double v) const { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
        QString operator()(Settings::TriState v) const { return TRISTATE_NAMES[int(v)]; }
        QString operator()(bool v) const { return v ? QStringLiteral("true") : QStringLiteral("false"); }
        QString operator()(EVCard v) const { return EVCARD_NAMES[int(v)]; }
    } text;
    return std::visit(text, value);
}

std::pair<QString, QString> contractOf(const Settings::Value &value) {
    switch (value.index()) {
    case 0:
        return {SCHEMA_NS, DOUBLE};
    case 1:
        return {GUI_NS, TRISTATE};
    case 2:
        return {SCHEMA_NS, BOOLEAN};
    default:
        return {BLUETOOTH_NS, EVCARD};
    }
}

} // namespace

// The defaults and the live set, made together at first use so that the live set starts from the
// very boxes of the defaults.
class Settings::Live {
public:
    Live() : defaults(getDefault()->Items()), current(defaults) {
        QObject::connect(&current, &Settings::CollectionChanged, &Settings::Current_CollectionChanged);
    }
    const std::vector<Item> defaults;
    Settings current;

    static Live &instance() {
        static Live live;
        return live;
    }
};

Settings::Settings(QObject *parent) : QObject(parent) {}

Settings::Settings(std::vector<Item> source, QObject *parent) : QObject(parent), m_items(std::move(source)) {}

Settings &Settings::Current() { return Live::instance().current; }

const std::vector<Settings::Item> &Settings::Default() { return Live::instance().defaults; }

std::shared_ptr<Settings> Settings::getDefault() {
    return std::make_shared<Settings>(std::vector<Item>{
        Box(180.0),
        Box(640.0),
        Box(TriState::AUTO),
        Box(TriState::AUTO),
        Box(Xtra::Sys::IsDesktop()),
        Box(BTSettings::pbap_vcard_version.load()),
        Box(double(BTSettings::max_receive_buffer_size.load())),
    });
}

bool Settings::IsValidItem(int index, const Item &item) {
    if (index < 0 || index >= COUNT || !item || item->index() != KIND_OF[index])
        return false;
    if (const double *number = std::get_if<double>(item.get())) {
        if (!std::isfinite(*number))
            return false;
        if (index == RECV_BUFFER)
            return *number >= MIN_RECV_BUFFER && *number <= MAX_RECV_BUFFER;
        return *number >= 0.0 && *number <= MAX_LENGTH;
    }
    // Enumerations hold one of their members only.
    if (const TriState *tri = std::get_if<TriState>(item.get()))
        return int(*tri) >= 0 && int(*tri) < int(std::size(TRISTATE_NAMES));
    if (const EVCard *card = std::get_if<EVCard>(item.get()))
        return int(*card) >= 0 && int(*card) < int(std::size(EVCARD_NAMES));
    return true;
}

bool Settings::IsValid() const {
    if (Count() != COUNT)
        return false;
    for (int i = 0; i < COUNT; ++i)
        if (!IsValidItem(i, m_items[size_t(i)]))
            return false;
    return true;
}

const Settings::Item &Settings::at(int index) const {
    if (index < 0 || index >= Count())
        throw Platform::ArgumentOutOfRangeException(
            QStringLiteral("Index was out of range. Must be non-negative and less than the size of the collection. "
                           "(Parameter 'index')"));
    return m_items[size_t(index)];
}

void Settings::SetItem(int index, Item item) {
    at(index); // the range check
    m_items[size_t(index)] = std::move(item);
    Q_EMIT CollectionChanged(index, m_items[size_t(index)]);
}

std::shared_ptr<Settings> Settings::clone() const { return std::make_shared<Settings>(m_items); }

std::shared_ptr<Settings> Settings::clone(const Settings *settings) { return settings ? settings->clone() : nullptr; }

void Settings::apply(const std::vector<Item> &settings) {
    if (settings.empty() || settings.size() != m_items.size())
        return;
    for (size_t i = 0; i < settings.size(); ++i)
        if (m_items[i] != settings[i])
            SetItem(int(i), settings[i]);
}

void Settings::apply(const Settings *settings) {
    if (settings)
        apply(settings->m_items);
}

Settings::TriState Settings::triStateAt(const Settings &settings, int index) {
    const std::optional<TriState> value = settings.valueAt<TriState>(index);
    if (!value)
        throw Platform::InvalidOperationException(QStringLiteral("Specified cast is not valid."));
    return *value;
}

Settings::TriState Settings::DualManagerPortrait() const { return triStateAt(*this, DUAL_PORTRAIT); }

Settings::TriState Settings::DualManagerLandscape() const { return triStateAt(*this, DUAL_LANDSCAPE); }

void Settings::Current_CollectionChanged(int index, const Item &newItem) noexcept {
    // Only values that may be kept reach the clients: a packet length outside what OBEX allows, or
    // a box of the wrong kind, would break every later connection.
    if (!IsValidItem(index, newItem))
        return;
    if (index == VCARD_VERSION) {
        BTSettings::pbap_vcard_version = std::get<EVCard>(*newItem);
    } else if (index == RECV_BUFFER) {
        // To the nearest integer, halves to the even neighbour (the default rounding mode).
        BTSettings::max_receive_buffer_size = uint16_t(std::nearbyint(std::get<double>(*newItem)));
    }
}

std::optional<QString> Settings::toXML() const {
    if (!IsValid())
        return std::nullopt;
    // One line, no declaration; every text comes from a closed set (numbers, member names), so
    // nothing needs escaping.
    QString xml = QStringLiteral("<%1 xmlns=\"%2\" xmlns:i=\"%3\">").arg(ROOT, ARRAYS_NS, INSTANCE_NS);
    for (const Item &item : m_items) {
        const auto [ns, name] = contractOf(*item);
        xml += QStringLiteral("<%1 xmlns:d2p1=\"%2\" i:type=\"d2p1:%3\">%4</%1>")
                   .arg(ELEMENT, ns, name, valueText(*item));
    }
    xml += QStringLiteral("</%1>").arg(ROOT);
    return xml;
}

std::shared_ptr<Settings> Settings::fromXML(const QString &text) {
    auto items = readArray(text);
    if (!items)
        return nullptr;
    auto settings = std::make_shared<Settings>(std::move(*items));
    return settings->IsValid() ? settings : nullptr;
}

std::shared_ptr<Settings> Settings::loadFromXML(const QString &name) {
    try {
        const auto file = ApplicationData::LocalFolder()->GetFile(name);
        std::shared_ptr<Settings> loaded;
        if (file->GetBasicProperties().Size <= MAX_FILE_SIZE)
            loaded = fromXML(FileIO::ReadText(file));
        if (!loaded)
            Platform::swallow([&] { FileIO::SetAside(file); });
        return loaded;
    } catch (...) {
        // No file, or one that cannot be read now: nothing to load, and nothing to set aside.
        return nullptr;
    }
}

bool Settings::loadXML(const QString &name) {
    const auto loaded = loadFromXML(name);
    if (!loaded)
        return false;
    apply(loaded.get());
    return true;
}

bool Settings::saveXML(const QString &name) const {
    const auto text = toXML();
    if (!text)
        return false;
    try {
        FileIO::WriteText(ApplicationData::LocalFolder(), name, *text);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Corvane::GUI::Ostrel
