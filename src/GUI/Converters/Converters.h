#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace Corvane::GUI::Converters {

// The converters as the markup calls them in bindings, one function per converter:
//   visible: Converters.boolean2Visibility(pane.IsBusy, "not")
//   source: Converters.file2Icon(model.item)
// QML hands numbers over as int or double and null as a null pointer: each function first turns them
// into the value its converter takes (a whole number into the qint64 of a size, the quint32 of a class
// of device or a ListViewSelectionMode), then converts. Texts and addresses come back in the form a
// QML property takes (null texts as empty ones, package pictures as "qrc:" URLs). No function ever
// throws into the QML engine: a failing conversion gives the neutral result named beside it (hidden,
// opaque, the false style, an empty text) and a warning.
class Converters : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Converters)
    QML_SINGLETON

public:
    explicit Converters(QObject *parent = nullptr) : QObject(parent) {}

    // Boolean2Visibility; false (collapsed) on failure.
    Q_INVOKABLE bool boolean2Visibility(const QVariant &value, const QVariant &parameter = QVariant()) const;
    // BooleanNot and its way back; true on failure.
    Q_INVOKABLE bool booleanNot(const QVariant &value) const;
    Q_INVOKABLE bool booleanNotBack(const QVariant &value) const;
    // Boolean2Opacity; 1 on failure.
    Q_INVOKABLE double boolean2Opacity(const QVariant &value, const QVariant &parameter = QVariant()) const;
    // Bool2Style with the two styles of the markup; falseStyle on failure.
    Q_INVOKABLE QVariant bool2Style(const QVariant &value, const QVariant &trueStyle, const QVariant &falseStyle) const;
    // Integer2Boolean and Integer2Visibility; false on failure.
    Q_INVOKABLE bool integer2Boolean(const QVariant &value, const QVariant &parameter) const;
    Q_INVOKABLE bool integer2Visibility(const QVariant &value, const QVariant &parameter) const;
    // Integer2Style with the two styles of the markup; falseStyle on failure.
    Q_INVOKABLE QVariant integer2Style(const QVariant &value, const QVariant &parameter, const QVariant &trueStyle,
                                       const QVariant &falseStyle) const;
    // Selection2Boolean of a selection mode's number; false on failure. Back: the mode's number, 0 (None)
    // on failure.
    Q_INVOKABLE bool selection2Boolean(const QVariant &value) const;
    Q_INVOKABLE int selection2BooleanBack(const QVariant &value) const;
    // SortDirection: the glyph's code as a one-character text; the up arrow on failure.
    Q_INVOKABLE QString sortDirection(const QVariant &value) const;
    // StringFormatter; the value itself on failure.
    Q_INVOKABLE QVariant stringFormatter(const QVariant &value, const QVariant &parameter) const;
    // EnumeratorToString; "" for a value that is not an enumeration (a number from QML is none: view
    // models give enumeration texts through EnumeratorToString::toText) and on failure.
    Q_INVOKABLE QString enumeratorToString(const QVariant &value, const QVariant &parameter = QVariant()) const;
    // File2Date and File2Size; "" where they give null and on failure.
    Q_INVOKABLE QString file2Date(const QVariant &value) const;
    Q_INVOKABLE QString file2Size(const QVariant &value) const;
    // File2Icon: the picture's "qrc:" URL; fit_none's on failure.
    Q_INVOKABLE QUrl file2Icon(const QVariant &value) const;
    // ClassOfDevice2String of a class's number; "" on failure.
    Q_INVOKABLE QString classOfDevice2String(const QVariant &value) const;
    // ClassOfDevice2Image of a class's number, as the picture's "qrc:" URL; the default picture's on failure.
    Q_INVOKABLE QUrl classOfDevice2Image(const QVariant &value) const;
};

} // namespace Corvane::GUI::Converters
