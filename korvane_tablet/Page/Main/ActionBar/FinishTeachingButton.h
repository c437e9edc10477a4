#pragma once

#include "Page/Main/ActionBar/ActionBarButton.h"

namespace app {

// "Finish Teaching" during a teaching run: primary colour, ends the run.
class FinishTeachingButton : public ActionBarButton {
    Q_OBJECT
public:
    FinishTeachingButton(bool visible, std::function<void()> finishTeaching, QWidget* parent = nullptr);
};

}  // namespace app
