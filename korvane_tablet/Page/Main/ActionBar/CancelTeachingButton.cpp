/*
 * Supplies the fixed name, label and low priority of the cancel button and leaves all behaviour to
 * ActionBarButton.
 */
#include "Page/Main/ActionBar/CancelTeachingButton.h"

#include "i18n/TranslationProvider.h"

namespace app {

// The label is read once, during construction, so a new text needs a new button.
CancelTeachingButton::CancelTeachingButton(bool visible, std::function<void()> cancelTeaching, QWidget* parent)
    : ActionBarButton({.key = QStringLiteral("actionBar.cancelTeaching"),
                       .visible = visible,
                       .highPriority = false,
                       .text = TranslationProvider::of(parent).translations().common().actionBar().cancelTeaching(),
                       .action = std::move(cancelTeaching)},
                      parent) {}

}  // namespace app
