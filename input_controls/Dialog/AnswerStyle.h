#pragma once

#include <QList>

#include "Dialog/AnswerButton.h"

namespace inputs {

// The button sets of a message dialog.
enum class AnswerStyle { oK, oKCancel, yesNo, saveCloseCancel };

// The buttons of a style, left to right.
QList<AnswerButton> answerStyleValue(AnswerStyle style);

}  // namespace inputs
