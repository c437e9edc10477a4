#pragma once

#include <optional>

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "Dialog/AnswerButton.h"
#include "Dialog/AnswerStyle.h"
#include "Dialog/MessageIcon.h"
#include "Dialog/QuitDialogAnswer.h"

namespace inputs {

// The one way the program tells the user something or asks a question. Each
// show operation opens one modal alert on the screen context, waits until it
// closes and hands back the answer. A dialog closed without a button press
// answers as its last button would. Lines are shown one text each, top to
// bottom; a line may itself hold line breaks.
//
// Every confirmation of this program guards a step that discards, overwrites or
// ends something (edits, the sensor's settings, a recording, a replay), so a
// confirmation opens with the keyboard on the answer that changes nothing (No,
// Cancel): a bare Return never throws work away. The save confirmation opens on
// Save, which keeps the work.
class MessageDialog {
public:
    using ButtonKeys = QList<std::optional<QString>>;

    explicit MessageDialog(QWidget* context) : _context(context) {}

    QCoro::Task<> showNotification(QStringList lines, std::optional<QString> key = std::nullopt);
    QCoro::Task<> showError(QStringList lines, std::optional<QString> key = std::nullopt);
    QCoro::Task<bool> showWarning(QStringList lines, std::optional<QString> key = std::nullopt);
    QCoro::Task<bool> showConfirm(QStringList lines, ButtonKeys buttonKeys = {},
                                  AnswerStyle style = AnswerStyle::yesNo);
    QCoro::Task<QuitDialogAnswer> showSaveConfirm(QStringList lines);

private:
    // Opens the alert with the keyboard on the button at `focusIndex` and gives
    // the answer of the pressed button, or of the last button when the dialog
    // closed otherwise. When the screen context is gone, nothing is shown and the
    // last button's answer is given at once.
    QCoro::Task<AnswerButton> _show(ButtonKeys buttonKeys, QList<AnswerButton> buttons, MessageIcon icon,
                                    std::optional<QString> dialogKey, QStringList lines, QString title,
                                    int focusIndex = 0);

    QPointer<QWidget> _context;
};

}  // namespace inputs
