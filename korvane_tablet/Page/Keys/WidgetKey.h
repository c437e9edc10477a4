#pragma once

#include <QObject>
#include <QString>
#include <utility>

namespace app {

// A named key of a screen element: a value key whose value is a text. Two keys with equal
// texts are equal, so an element is found by building the same text. On screen the key
// is the element's objectName.
class WidgetKey {
public:
    explicit WidgetKey(QString value) : _value(std::move(value)) {}

    const QString& value() const { return _value; }
    // Marks an element with this key.
    void applyTo(QObject* element) const { element->setObjectName(_value); }

    bool operator==(const WidgetKey& other) const { return _value == other._value; }

private:
    QString _value;
};

}  // namespace app
