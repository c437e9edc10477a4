#pragma once

#include <functional>

class QWidget;

namespace app {

// Pushes a full page above the current one and takes the top page away again.
struct PageNavigator {
    std::function<void(QWidget*)> push;
    std::function<void()> pop;
};

}  // namespace app
