#pragma once

#include <QObject>
#include <QString>

namespace Corvane::GUI::Xtra {

// The look every markup shares: touch-first sizes for the device family, spacing, and the icon font
// with the one table that draws the models' symbol numbers and glyph codes. QML sees it as `Theme`.
class Theme : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool mobile READ mobile CONSTANT)
    Q_PROPERTY(int touchTarget READ touchTarget CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int margin READ margin CONSTANT)
    Q_PROPERTY(int iconSize READ iconSize CONSTANT)
    Q_PROPERTY(int dialogWidth READ dialogWidth CONSTANT)
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
public:
    explicit Theme(bool mobile, QObject *parent = nullptr);

    // The smallest height of anything the user touches: 48 px on a phone, 40 px on the desktop.
    static int TouchTarget(bool mobile) { return mobile ? 48 : 40; }

    bool mobile() const { return m_mobile; }
    int touchTarget() const { return TouchTarget(m_mobile); }
    int spacing() const { return 8; }
    int margin() const { return m_mobile ? 16 : 24; }
    int iconSize() const { return 24; }
    // The widest a dialog grows on a large window.
    int dialogWidth() const { return 480; }
    QString iconFont() const { return m_iconFont; }

    // Loads the icon font from the resources (once) and gives its family name.
    static QString LoadIconFont();

    // The icon font's code point for a platform Symbol number or a code point of the platform's symbol
    // font; 0 for a code the table does not know.
    static char16_t MaterialCodePoint(int code);
    // The text that draws that glyph in iconFont; empty for an unknown code.
    Q_INVOKABLE static QString glyph(int code);

private:
    bool m_mobile;
    QString m_iconFont;
};

} // namespace Corvane::GUI::Xtra
