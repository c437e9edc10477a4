#pragma once

#include <QWidget>

#include <vector>

#include "Common/Subscription.h"
#include "Page/Main/SideMenu/SideMenuEnvironment.h"

class QVBoxLayout;

namespace inputs {
class CustomIconButton;
}

namespace app {

// The column of view-mode buttons at the left edge of the main window, with the
// expand button at its bottom. It holds no state: each change of what it follows
// rebuilds the buttons from the environment's state.
class SideMenuWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCollapsedWidth = 56;
    static constexpr int kExpandedWidth = 190;
    // The line along the right edge.
    static constexpr int kEdgeLine = 1;

    // `environment` must outlive the widget.
    explicit SideMenuWidget(SideMenuEnvironment& environment, QWidget* parent = nullptr);

    // Rebuilds the buttons from the current state.
    void rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SideMenuEnvironment& _env;
    QVBoxLayout* _modes = nullptr;
    QVBoxLayout* _column = nullptr;
    std::vector<inputs::CustomIconButton*> _buttons;
    inputs::CustomIconButton* _expand = nullptr;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
