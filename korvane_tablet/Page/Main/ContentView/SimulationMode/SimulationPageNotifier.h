#pragma once

#include <functional>
#include <memory>

#include "Common/Signal.h"

namespace app {

// What the input/output simulation page edits: whether the area inputs, the
// outputs (area and auxiliary) and the fault state are simulated, and with which
// bits. Made once by the root page and kept, values included, for the life of
// the window. Every setter stores and notifies, also when the value is unchanged.
class SimulationPageNotifier {
public:
    SimulationPageNotifier() = default;
    SimulationPageNotifier(const SimulationPageNotifier&) = delete;
    SimulationPageNotifier& operator=(const SimulationPageNotifier&) = delete;

    bool isInputSimulationChecked() const { return _inputChecked; }
    void setInputSimulationChecked(bool value);
    // Bit k-1 is area input k: the area number the inputs select.
    int inputValue() const { return _inputValue; }
    void setInputValue(int value);
    bool isOutputSimulationChecked() const { return _outputChecked; }
    void setOutputSimulationChecked(bool value);
    // Bit k-1 is area output k.
    int outputValue() const { return _outputValue; }
    void setOutputValue(int value);
    // Auxiliary output i (position in the sensor's list) is bit 15-i.
    int auxOutputValue() const { return _auxOutputValue; }
    void setAuxOutputValue(int value);
    bool isFaultSimulationChecked() const { return _faultChecked; }
    void setFaultSimulationChecked(bool value);

    // Set while an Apply request runs; a second press meanwhile is refused. Not
    // observed by anyone.
    bool isApplying() const { return _applying; }
    void setApplying(bool value) { _applying = value; }
    // Expires when this state goes: a request that outlives the window checks it before it
    // touches the state again.
    std::weak_ptr<const bool> lifetime() const { return _alive; }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    bool _inputChecked = true;
    int _inputValue = 0;
    bool _outputChecked = true;
    int _outputValue = 0;
    int _auxOutputValue = 0;
    bool _faultChecked = false;
    bool _applying = false;
    qor::Signal<> _changed;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace app
