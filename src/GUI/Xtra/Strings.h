#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace Corvane::GUI::Xtra {

// The package's texts for markup: QML sees it as `Strings` and shows Strings.get("IBox/PrimaryButtonText").
class Strings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The text of key in the default map, or the key itself when the map lacks it, so that a missing
    // text shows instead of leaving a blank label.
    Q_INVOKABLE static QString get(const QString &key);
    // That text as a composite format ("{0}", "{1}" ...) filled with the arguments.
    Q_INVOKABLE static QString format(const QString &key, const QVariantList &args);
};

} // namespace Corvane::GUI::Xtra
