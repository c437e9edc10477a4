#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/MonitorMode/MonitorPageEnvironment.h"

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace inputs {
class SettingNumeric;
}

namespace app {

class BitIconButton;
class CheckSimulationContainer;
class SimulationValueLogic;

// The input or the output section of the simulation panel: the check box, a
// numeric field for the value and one button per bit, and for the outputs one
// row per simulated auxiliary output.
class IOSimulationContainer : public QWidget {
    Q_OBJECT
public:
    enum class Kind { input, output };

    IOSimulationContainer(Kind kind, const MonitorPageEnvironment& environment, QWidget* parent = nullptr);
    ~IOSimulationContainer() override;

    // Bit buttons in the order shown (highest bit number first), auxiliary ones last.
    const std::vector<BitIconButton*>& bitButtons() const { return _bits; }
    BitIconButton* bitButton(int bit) const;
    inputs::SettingNumeric* numeric() const { return _numeric; }
    CheckSimulationContainer* container() const { return _container; }
    int shownBitCount() const { return _shownCount; }
    int maximum() const { return _maximum; }

private:
    void refresh();
    void rebuildBits(int count, const std::vector<std::string>& auxNames);
    void clearCheckWithoutBits();
    void fitStripHeight();
    bool checked() const;
    int value() const;

    Kind _kind;
    MonitorPageEnvironment _environment;
    CheckSimulationContainer* _container;
    // The width the bit rows have inside the panel before they scroll.
    static constexpr int maxStripWidth = 350 - 2 * 16;

    QScrollArea* _strip;
    QWidget* _body;
    QVBoxLayout* _rows;
    QHBoxLayout* _firstRow;
    inputs::SettingNumeric* _numeric = nullptr;
    std::shared_ptr<SimulationValueLogic> _logic;
    std::vector<BitIconButton*> _bits;
    std::vector<QWidget*> _auxRows;
    std::vector<std::string> _auxNames;
    int _shownCount = -1;
    int _maximum = -1;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
