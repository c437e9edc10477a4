#pragma once

#include <QString>

namespace inputs {

// One choice of a dropdown: the text shown and the value it stands for.
template <class T>
struct SelectItemRecord {
    QString label;
    T value{};
};

}  // namespace inputs
