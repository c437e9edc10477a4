#pragma once

#include "File/ISerializable.h"

#include <string>
#include <string_view>

namespace qor {

// Lets any object with a serialize(separator) operation stand where an ISerializable
// is asked for (a parameter notifier in the sections of a project file, for
// example). Holds a reference: the object must outlive the view.
template <class T>
class SerializableView : public ISerializable {
public:
    explicit SerializableView(const T& object) : _object(object) {}

    std::string serialize(std::string_view separator) const override {
        return _object.serialize(separator);
    }

private:
    const T& _object;
};

}  // namespace qor
