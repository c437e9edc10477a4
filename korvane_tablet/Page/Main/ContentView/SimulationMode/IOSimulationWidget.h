#pragma once

#include <QWidget>

#include "Page/Main/ContentView/MonitorMode/MonitorPageEnvironment.h"

class QPushButton;
class QScrollArea;

namespace app {

class CheckSimulationContainer;
class IOSimulationContainer;

// The simulation panel, 350 pixels wide: the input, output and fault sections
// and Apply, in one list that scrolls vertically and starts at the top.
class IOSimulationWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 350;

    explicit IOSimulationWidget(const MonitorPageEnvironment& environment, QWidget* parent = nullptr);

    IOSimulationContainer* inputs() const { return _inputs; }
    IOSimulationContainer* outputs() const { return _outputs; }
    CheckSimulationContainer* fault() const { return _fault; }
    QPushButton* applyButton() const { return _apply; }
    QScrollArea* scrollArea() const { return _scroll; }

    // Scrolls the list back to the top (a page shown again starts there).
    void scrollToTop();

private:
    void refreshFault();

    MonitorPageEnvironment _environment;
    QScrollArea* _scroll;
    IOSimulationContainer* _inputs;
    IOSimulationContainer* _outputs;
    CheckSimulationContainer* _fault;
    QPushButton* _apply;
    qor::Subscription _subscription;
};

}  // namespace app
