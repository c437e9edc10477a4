#pragma once

#include <variant>

#include <QString>

#include "Dialog/QuitDialogAnswer.h"

namespace inputs {

// One button of a message dialog: its label and the answer it gives.
struct AnswerButton {
    QString label;
    std::variant<bool, QuitDialogAnswer> answer;
};

}  // namespace inputs
