/*
 * Turns each kind of message into a list of labelled answers and awaits one alert that returns the
 * chosen one. The public operations differ in icon, title, button set and how they unpack the
 * answer; _show does the common work of opening the dialog and mapping its result back to a
 * button. Answers are variants, so each operation must read the type that its button set holds.
 */
#include "Dialog/MessageDialog.h"

#include <cstdio>

#include "Dialog/MessageAlertDialog.h"
#include "i18n/LocaleSettings.h"

namespace inputs {

QCoro::Task<> MessageDialog::showNotification(QStringList lines, std::optional<QString> key) {
    co_await _show({}, answerStyleValue(AnswerStyle::oK), MessageIcon::information, std::move(key), std::move(lines),
                   LocaleSettings::tr().message().title().notification());
}

QCoro::Task<> MessageDialog::showError(QStringList lines, std::optional<QString> key) {
    // One empty key, so the close button gets no object name.
    const ButtonKeys keys{std::optional<QString>()};
    const QList<AnswerButton> close{AnswerButton{LocaleSettings::tr().message().button().close(), true}};
    co_await _show(keys, close, MessageIcon::error, std::move(key), std::move(lines), LocaleSettings::tr().message().title().error());
}

QCoro::Task<bool> MessageDialog::showWarning(QStringList lines, std::optional<QString> key) {
    const AnswerButton pressed = co_await _show({}, answerStyleValue(AnswerStyle::oK), MessageIcon::warning,
                                                std::move(key), std::move(lines), LocaleSettings::tr().message().title().warning());
    // Relies on the oK set holding bool answers; std::get throws std::bad_variant_access for
    // another type.
    co_return std::get<bool>(pressed.answer);
}

QCoro::Task<bool> MessageDialog::showConfirm(QStringList lines, ButtonKeys buttonKeys, AnswerStyle style) {
    const QList<AnswerButton> buttons = answerStyleValue(style);
    int safe = 0;
    for (int i = 0; i < buttons.size(); ++i) {
        const bool* answer = std::get_if<bool>(&buttons[i].answer);
        // Picks the last button that answers false: for answers true, false it is index 1. A set
        // without a false answer keeps 0, the first button.
        if (answer && !*answer) safe = i;
    }
    const AnswerButton pressed = co_await _show(std::move(buttonKeys), buttons, MessageIcon::information, std::nullopt,
                                                std::move(lines), LocaleSettings::tr().message().title().confirm(), safe);
    // The save/close/cancel set belongs to showSaveConfirm; here only save counts as yes.
    if (const bool* answer = std::get_if<bool>(&pressed.answer)) co_return *answer;
    co_return std::get<QuitDialogAnswer>(pressed.answer) == QuitDialogAnswer::save;
}

QCoro::Task<QuitDialogAnswer> MessageDialog::showSaveConfirm(QStringList lines) {
    const AnswerButton pressed = co_await _show({}, answerStyleValue(AnswerStyle::saveCloseCancel),
                                                MessageIcon::information, std::nullopt, std::move(lines),
                                                LocaleSettings::tr().message().title().confirm());
    co_return std::get<QuitDialogAnswer>(pressed.answer);
}

// The parameters are taken by value so that they live in the coroutine while it is suspended;
// references to a caller's temporaries could dangle.
QCoro::Task<AnswerButton> MessageDialog::_show(ButtonKeys buttonKeys, QList<AnswerButton> buttons, MessageIcon icon,
                                               std::optional<QString> dialogKey, QStringList lines, QString title,
                                               int focusIndex) {
    // Needs at least one button, since last() on an empty list is invalid.
    const AnswerButton fallback = buttons.last();
    if (!_context) {
        std::printf("MessageDialog: screen gone, \"%s\" not shown\n", qPrintable(title));
        std::fflush(stdout);
        co_return fallback;
    }
    QStringList labels;
    for (const AnswerButton& button : buttons) labels.append(button.label);
    auto* dialog = new MessageAlertDialog(_context, icon, title, lines, labels, buttonKeys, dialogKey, focusIndex);
    const std::optional<QVariant> result = co_await RouteDialog::run(dialog);
    // Empty when the dialog was destroyed, for example along with its parent, before it delivered
    // a result.
    if (!result) co_return fallback;
    const int index = result->toInt();
    if (index < 0 || index >= buttons.size()) co_return fallback;
    // The labels were appended in the order of the buttons, so the index fits both lists.
    co_return buttons[index];
}

}  // namespace inputs
