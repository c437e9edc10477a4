#pragma once

#include "Page/Main/ActionBar/ActionBarButton.h"

namespace app {

// "Cancel" while the teaching-area corners are placed: grey, ends the placing.
class CancelTeachingButton : public ActionBarButton {
    Q_OBJECT
public:
    CancelTeachingButton(bool visible, std::function<void()> cancelTeaching, QWidget* parent = nullptr);
};

}  // namespace app
