/*
 * Supplies the fixed name, label and high priority of the finish button and leaves all behaviour
 * to ActionBarButton.
 */
#include "Page/Main/ActionBar/FinishTeachingButton.h"

#include "i18n/TranslationProvider.h"

namespace app {

// Visibility is also fixed from the argument here; the bar makes new buttons when the flags
// change.
FinishTeachingButton::FinishTeachingButton(bool visible, std::function<void()> finishTeaching, QWidget* parent)
    : ActionBarButton({.key = QStringLiteral("actionBar.finishTeaching"),
                       .visible = visible,
                       .highPriority = true,
                       .text = TranslationProvider::of(parent).translations().common().actionBar().finishTeaching(),
                       .action = std::move(finishTeaching)},
                      parent) {}

}  // namespace app
