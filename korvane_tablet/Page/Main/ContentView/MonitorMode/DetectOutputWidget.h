#pragma once

#include <vector>

#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/MonitorMode/MonitorPageEnvironment.h"

namespace app {

class CurrentAreaStateLabel;
class InputWidget;
class OutputWidget;

// The detection-output panel, 48 pixels high: the area inputs at the left (in a
// strip that scrolls sideways), and at the right the current-area warning and
// the area and auxiliary outputs. Follows every scan the latest-scan holder
// receives, live or replayed.
class DetectOutputWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelHeight = 48;

    explicit DetectOutputWidget(const MonitorPageEnvironment& environment, QWidget* parent = nullptr);

    // Whether the monitor page shows the panel for the sensor information: area
    // outputs, auxiliary outputs or reference-area support.
    static bool presentOnMonitor(const SensorServiceProvider& service);

    InputWidget* inputWidget() const { return _input; }
    OutputWidget* outputWidget() const { return _output; }
    CurrentAreaStateLabel* currentAreaState() const { return _areaState; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    MonitorPageEnvironment _environment;
    InputWidget* _input;
    OutputWidget* _output;
    CurrentAreaStateLabel* _areaState;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
