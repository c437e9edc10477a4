#pragma once

#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/MonitorMode/CurrentAreaType.h"
#include "Page/Main/ContentView/MonitorMode/MonitorPageEnvironment.h"

class QLabel;

namespace app {

// A warning icon and text, shown while the area that the sensor's inputs select
// cannot detect anything (laser-off area, or no region set); hidden otherwise.
// Decided again on every scan, live or replayed.
class CurrentAreaStateLabel : public QWidget {
    Q_OBJECT
public:
    explicit CurrentAreaStateLabel(const MonitorPageEnvironment& environment, QWidget* parent = nullptr);

    QString text() const;
    // Decides the text from the current values and shows or hides the label.
    void refresh();

private:
    MonitorPageEnvironment _environment;
    QLabel* _icon;
    QLabel* _text;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
