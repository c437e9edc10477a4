#pragma once

#include "Page/Main/ActionBar/ActionBarButton.h"

namespace app {

// "Confirm Teaching Region" while the corners are placed: primary colour, opens the
// teaching settings and starts the run.
class SetTeachingParamButton : public ActionBarButton {
    Q_OBJECT
public:
    SetTeachingParamButton(bool visible, std::function<void()> startTeaching, QWidget* parent = nullptr);
};

}  // namespace app
