/*
 * Maps each style to its buttons, with the translated labels looked up at every call instead of
 * being stored.
 */
#include "Dialog/AnswerStyle.h"

#include "i18n/LocaleSettings.h"

namespace inputs {

QList<AnswerButton> answerStyleValue(AnswerStyle style) {
    // The OK label is the same in every language.
    const QString ok = QStringLiteral("OK");
    switch (style) {
    case AnswerStyle::oK:
        // The answer is a bool for every style but saveCloseCancel, so code reading the variant
        // must check which alternative it holds.
        return {{ok, true}};
    case AnswerStyle::oKCancel:
        return {{ok, true}, {LocaleSettings::tr().message().button().cancel(), false}};
    case AnswerStyle::yesNo:
        return {{LocaleSettings::tr().message().button().yes(), true}, {LocaleSettings::tr().message().button().no(), false}};
    case AnswerStyle::saveCloseCancel:
        return {{LocaleSettings::tr().message().button().save(), QuitDialogAnswer::save},
                {LocaleSettings::tr().message().button().close(), QuitDialogAnswer::close},
                {LocaleSettings::tr().message().button().cancel(), QuitDialogAnswer::cancel}};
    }
    // Reached only with a value outside the enumerators.
    return {};
}

}  // namespace inputs
