/*
 * Changes single bits in the page state, and turns that state into requests for the sensor
 * service. Toggles go through the notifier's setters, so its listeners hear of them. Both apply
 * and endSimulation finish in send, but only apply touches the state after the wait, so it alone
 * needs the applying flag and the lifetime token.
 */
#include "Page/Main/ContentView/SimulationMode/SimulationPageLogic.h"

#include <algorithm>

#include "Dialog/MessageDialog.h"
#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageNotifier.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "i18n/LocaleSettings.h"

namespace app {

std::vector<std::string> SimulationPageLogic::simulatedAuxiliaryNames(const qor::VntInformation& information) {
    if (!information.supportsAuxiliaryOutputsInSim()) return {};
    return information.auxiliaryOutputs();
}

int SimulationPageLogic::shownInputCount(int maxInputs) { return std::clamp(maxInputs, 0, maxSimulatedBits); }

int SimulationPageLogic::shownOutputCount(int maxOutputs, int auxiliaryCount) {
    // Auxiliary outputs take their bits first: 12 outputs with 6 auxiliary ones leave 16 - 6 = 10
    // shown outputs. Clamping this count first also keeps the upper bound below from going
    // negative, which std::clamp does not allow.
    const int aux = std::clamp(auxiliaryCount, 0, maxSimulatedBits);
    return std::clamp(maxOutputs, 0, maxSimulatedBits - aux);
}

int SimulationPageLogic::maximumOf(int bits) {
    if (bits <= 0) return 0;
    // The 64-bit shift and the cap of 30 keep the result within int; 16 bits give 65535.
    return static_cast<int>((1LL << std::min(bits, 30)) - 1);
}

void SimulationPageLogic::toggleInputBit(SimulationPageNotifier& state, int bit) {
    if (bit < 1 || bit > maxSimulatedBits) return;
    // XOR flips just this bit: with value 5, bit 3 has mask 4 and leaves 1.
    state.setInputValue(state.inputValue() ^ (1 << (bit - 1)));
}

void SimulationPageLogic::toggleOutputBit(SimulationPageNotifier& state, int bit, int shownOutputs) {
    if (bit < 1 || bit > maxSimulatedBits) return;
    const int mask = 1 << (bit - 1);
    // With 10 shown outputs, bit 10 flips mask 512 in the output value and bit 16 flips mask 32768
    // in the auxiliary value.
    if (bit > shownOutputs) {
        state.setAuxOutputValue(state.auxOutputValue() ^ mask);
    } else {
        state.setOutputValue(state.outputValue() ^ mask);
    }
}

SimulationPageLogic::Request SimulationPageLogic::requestOf(const SimulationPageNotifier& state, bool isPausing) {
    Request request;
    request.stopFirst = !isPausing;
    // An unchecked section leaves its value empty, which differs from a checked section with no
    // bits set, which sends 0.
    if (state.isInputSimulationChecked()) request.inputValue = state.inputValue();
    // A union of bits: a bit set in both values must not carry into the next one.
    if (state.isOutputSimulationChecked()) request.outputValue = state.outputValue() | state.auxOutputValue();
    request.toFaultState = state.isFaultSimulationChecked();
    return request;
}

SimulationPageLogic::Request SimulationPageLogic::endRequest(bool isPausing) {
    // The defaults already mean off: both values empty and no fault state.
    Request request;
    request.stopFirst = !isPausing;
    return request;
}

QCoro::Task<bool> SimulationPageLogic::send(SensorServiceProvider& service, Request request) {
    co_return co_await service.requestSimulation(request.stopFirst, request.inputValue, request.outputValue,
                                                 request.toFaultState);
}

QCoro::Task<> SimulationPageLogic::apply(QPointer<QWidget> context, SensorServiceProvider& service,
                                         SimulationPageNotifier& state, bool isPausing) {
    if (state.isApplying()) co_return;
    // Set before the first suspension, so a second press during the wait finds it and returns.
    state.setApplying(true);
    const Request request = requestOf(state, isPausing);
    // Taken before the wait, because afterwards the state may be gone and could not be asked for
    // it.
    const std::weak_ptr<const bool> stateAlive = state.lifetime();
    const bool accepted = co_await send(service, request);
    // A window closed during the request has taken the page state with it.
    if (stateAlive.expired()) co_return;
    // Cleared before the dialog opens and for either answer, so a refusal does not block the next
    // Apply.
    state.setApplying(false);
    if (accepted || !context) co_return;
    const QStringList lines(LocaleSettings::instance().currentTranslations().message().simulation().failed());
    inputs::MessageDialog dialog(context);
    co_await dialog.showError(lines);
}

QCoro::Task<bool> SimulationPageLogic::endSimulation(SensorServiceProvider& service, bool isPausing) {
    co_return co_await send(service, endRequest(isPausing));
}

}  // namespace app
