#pragma once

#include "Platform/Symbol.h"

#include <QMetaType>
#include <QString>

namespace Corvane::GUI {

// A command's icon as the window shows it: a picture by address, or a platform symbol.
class IconElement {
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(int symbol READ symbolNumber)
    Q_PROPERTY(QString source MEMBER source)
public:
    enum class Kind { None, Bitmap, Symbol };
    Q_ENUM(Kind)

    Kind kind = Kind::None;
    Platform::Symbol symbol = Platform::Symbol::None;
    // A bitmap's address text, as given ("ms-appx:///..."); the window maps it to its resources.
    QString source;

    int symbolNumber() const { return static_cast<int>(symbol); }
    bool isNull() const { return kind == Kind::None; }
    static IconElement Bitmap(const QString &address) { return {Kind::Bitmap, Platform::Symbol::None, address}; }
    static IconElement FromSymbol(Platform::Symbol s) { return {Kind::Symbol, s, QString()}; }
};

} // namespace Corvane::GUI

Q_DECLARE_METATYPE(Corvane::GUI::IconElement)
