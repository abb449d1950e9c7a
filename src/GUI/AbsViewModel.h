#pragma once

#include <QObject>
#include <QString>

#include <utility>

namespace Corvane::GUI {

// Base of every observable view model. A change is announced twice: PropertyChanged(name) with the
// property's own name, in the order the model raises them (what tests and C++ listeners follow), and
// the property's NOTIFY signal, which is what QML bindings listen to. Properties are declared as
// PascalCase Q_PROPERTYs with lowerCamel NOTIFY signals (QML never delivers an upper-case signal to a
// handler), so one name leads to both.
class AbsViewModel : public QObject {
    Q_OBJECT
public:
    explicit AbsViewModel(QObject *parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    void PropertyChanged(const QString &propertyName);

protected:
    // Emits PropertyChanged(name), then the NOTIFY signal of the Q_PROPERTY of that name, if any.
    void RaisePropertyChanged(const QString &propertyName);

    // Stores the value and announces the property, only when it changes; true when it changed.
    template <typename Field, typename Value>
    bool SetProperty(Field &field, Value &&value, const QString &propertyName) {
        if (field == value)
            return false;
        field = std::forward<Value>(value);
        RaisePropertyChanged(propertyName);
        return true;
    }
};

} // namespace Corvane::GUI
