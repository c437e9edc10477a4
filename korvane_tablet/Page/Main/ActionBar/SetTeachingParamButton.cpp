/*
 * Supplies the fixed name, label and high priority of the confirm button and leaves all behaviour
 * to ActionBarButton.
 */
#include "Page/Main/ActionBar/SetTeachingParamButton.h"

#include "i18n/TranslationProvider.h"

namespace app {

// The object name ends in setTeachingRegion, unlike the class name, so lookups by name must use
// that.
SetTeachingParamButton::SetTeachingParamButton(bool visible, std::function<void()> startTeaching, QWidget* parent)
    : ActionBarButton({.key = QStringLiteral("actionBar.setTeachingRegion"),
                       .visible = visible,
                       .highPriority = true,
                       .text = TranslationProvider::of(parent).translations().common().actionBar().setTeachingRegion(),
                       .action = std::move(startTeaching)},
                      parent) {}

}  // namespace app
