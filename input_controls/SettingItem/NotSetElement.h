#pragma once

#include "SettingItem/SettingInputElement.h"

namespace inputs {

// Stands in for the input of a row whose model and logic do not fit together.
class NotSetElement : public SettingInputElement {
    Q_OBJECT
public:
    explicit NotSetElement(QWidget* parent = nullptr);
};

}  // namespace inputs
