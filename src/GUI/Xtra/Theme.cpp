#include "GUI/Xtra/Theme.h"

#include "Platform/Symbol.h"

#include <QFontDatabase>
#include <QStringList>

#include <utility>

namespace Corvane::GUI::Xtra {

namespace {

using Platform::Symbol;

constexpr int code(Symbol s) { return static_cast<int>(s); }

// The models keep the platform's numbers; the icon font draws other code points. Every glyph named
// here is present in the packaged font (a test reads it).
constexpr std::pair<int, char16_t> GLYPHS[] = {
    {code(Symbol::Paste), 0xE14F},           // content_paste
    {code(Symbol::Clear), 0xE14C},           // clear
    {code(Symbol::Bullets), 0xE241},         // format_list_bulleted
    {code(Symbol::View), 0xE8EF},            // view_list
    {code(Symbol::NewFolder), 0xE2CC},       // create_new_folder
    {code(Symbol::Refresh), 0xE5D5},         // refresh
    {code(Symbol::Copy), 0xE14D},            // content_copy
    {code(Symbol::Cut), 0xE14E},             // content_cut
    {code(Symbol::Delete), 0xE872},          // delete
    {code(Symbol::Rename), 0xE9A2},          // drive_file_rename_outline
    {code(Symbol::Up), 0xE5D8},              // arrow_upward
    {code(Symbol::DisconnectDrive), 0xE16F}, // link_off
    {code(Symbol::Send), 0xE163},            // send
    {code(Symbol::Cancel), 0xE5CD},          // close
    {code(Symbol::Accept), 0xE5CA},          // check
    {code(Symbol::Repair), 0xE869},          // build
    {code(Symbol::Undo), 0xE166},            // undo
    {code(Symbol::Setting), 0xE8B8},         // settings
    // Glyph codes of the symbol font that progress views and headers use.
    {0xE160, 0xE24D}, // a file: insert_drive_file
    {0xE8B7, 0xE2C7}, // a folder: folder
    {0xE07F, 0xE2C4}, // the download leg of a copy: file_download
    {0xE121, 0xE88B}, // nothing yet: hourglass_empty
    {0xE74A, 0xE5D8}, // ascending: arrow_upward
    {0xE74B, 0xE5DB}, // descending: arrow_downward
    {0xE700, 0xE5D2}, // the navigation pane's button: menu
    {0xE702, 0xE1A7}, // a Bluetooth pane: bluetooth
};

} // namespace

Theme::Theme(bool mobile, QObject *parent) : QObject(parent), m_mobile(mobile), m_iconFont(LoadIconFont()) {}

QString Theme::LoadIconFont() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            qWarning("Theme: the icon font could not be loaded");
        return families.value(0);
    }();
    return family;
}

char16_t Theme::MaterialCodePoint(int code) {
    for (const auto &[from, to] : GLYPHS)
        if (from == code)
            return to;
    return 0;
}

QString Theme::glyph(int code) {
    const char16_t point = MaterialCodePoint(code);
    return point ? QString(QChar(point)) : QString();
}

} // namespace Corvane::GUI::Xtra
