#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

namespace qor {
class VntInformation;
}

namespace app {

class SensorServiceProvider;
class SimulationPageNotifier;

// The operations of the input/output simulation: bit toggles on the page state,
// the ranges the page shows, and the requests that start and end a simulation
// through the sensor service.
class SimulationPageLogic {
public:
    // One simulation request as the sensor service takes it.
    struct Request {
        bool stopFirst = true;
        std::optional<int> inputValue;
        std::optional<int> outputValue;
        bool toFaultState = false;

        bool operator==(const Request&) const = default;
    };

    // The most bits simulated for the inputs, and for the outputs with the
    // auxiliary outputs together.
    static constexpr int maxSimulatedBits = 16;

    // The auxiliary output names the page simulates: the sensor's list when it
    // supports auxiliary outputs in the simulation, else none.
    static std::vector<std::string> simulatedAuxiliaryNames(const qor::VntInformation& information);
    // Input bits shown: the sensor's maximum inputs, at most 16.
    static int shownInputCount(int maxInputs);
    // Output bits shown: the sensor's maximum outputs, lowered so that outputs and
    // simulated auxiliary outputs together take at most 16 bits.
    static int shownOutputCount(int maxOutputs, int auxiliaryCount);
    // 2^bits - 1 (0 for no bits).
    static int maximumOf(int bits);

    // Bit numbers count from 1: number b is mask 2^(b-1).
    static void toggleInputBit(SimulationPageNotifier& state, int bit);
    // Numbers up to the shown output count toggle outputValue; higher numbers (the
    // auxiliary outputs, 16 downwards) toggle auxOutputValue.
    static void toggleOutputBit(SimulationPageNotifier& state, int bit, int shownOutputs);

    // The request Apply sends for the state: area and auxiliary outputs combined
    // bit by bit; stop first unless the operator paused the acquisition.
    static Request requestOf(const SimulationPageNotifier& state, bool isPausing);
    // The request that switches every part of the simulation off.
    static Request endRequest(bool isPausing);

    // Sends the state (Apply). A refusal by the sensor shows "Simulation failed."
    // on the context while it still exists. A press while an earlier request still
    // runs is ignored.
    static QCoro::Task<> apply(QPointer<QWidget> context, SensorServiceProvider& service,
                               SimulationPageNotifier& state, bool isPausing);
    // Switches the simulation off in the sensor (the content view calls it when it
    // leaves the simulation page); true when the sensor accepted it.
    static QCoro::Task<bool> endSimulation(SensorServiceProvider& service, bool isPausing);
    static QCoro::Task<bool> send(SensorServiceProvider& service, Request request);
};

}  // namespace app
