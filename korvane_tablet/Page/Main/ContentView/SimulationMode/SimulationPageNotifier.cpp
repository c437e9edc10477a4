/*
 * Stores each edited value before it notifies, so a listener that reads the state during the
 * notification finds the new value. One signal serves all the values and carries no argument, so
 * listeners reread what they show.
 */
#include "Page/Main/ContentView/SimulationMode/SimulationPageNotifier.h"

namespace app {

void SimulationPageNotifier::setInputSimulationChecked(bool value) {
    _inputChecked = value;
    _changed.notify();
}

void SimulationPageNotifier::setInputValue(int value) {
    _inputValue = value;
    _changed.notify();
}

void SimulationPageNotifier::setOutputSimulationChecked(bool value) {
    _outputChecked = value;
    _changed.notify();
}

void SimulationPageNotifier::setOutputValue(int value) {
    _outputValue = value;
    _changed.notify();
}

void SimulationPageNotifier::setAuxOutputValue(int value) {
    _auxOutputValue = value;
    _changed.notify();
}

void SimulationPageNotifier::setFaultSimulationChecked(bool value) {
    _faultChecked = value;
    _changed.notify();
}

}  // namespace app
