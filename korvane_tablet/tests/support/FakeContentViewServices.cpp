/*
 * Each command first appends one text to `calls`, so the order of different commands can be
 * checked in a single list. Some then change the field that the matching getter reads, while
 * others answer with a switch the test set beforehand. The coroutines await nothing, so they run
 * to their end within the call.
 */
#include "support/FakeContentViewServices.h"

#include <stdexcept>

namespace app::test {

void FakeContentViewServices::setCurrentAcquisitionLayerId(bool isBluetooth, int layer) {
    // Flags are written as words: (true, 2) is noted as "setCurrentAcquisitionLayerId(bt,2)".
    calls << QStringLiteral("setCurrentAcquisitionLayerId(%1,%2)").arg(isBluetooth ? "bt" : "lan").arg(layer);
}

QCoro::Task<bool> FakeContentViewServices::endSimulation(bool restart) {
    calls << QStringLiteral("endSimulation(%1)").arg(restart ? "restart" : "keep");
    // Only the answer is simulated: `state` and `connected` keep their values, so a test that
    // needs them changed sets them itself.
    co_return simulationEnds;
}

QCoro::Task<> FakeContentViewServices::disconnect() {
    calls << QStringLiteral("disconnect");
    connected = false;
    co_return;
}

QCoro::Task<bool> FakeContentViewServices::startAcquisition() {
    calls << QStringLiteral("startAcquisition");
    co_return true;
}

QCoro::Task<bool> FakeContentViewServices::changeProtectionMode(bool protection) {
    calls << QStringLiteral("changeProtectionMode(%1)").arg(protection ? "on" : "off");
    co_return true;
}

void FakeContentViewServices::setDisplayedCanvasIndex(int index) {
    calls << QStringLiteral("setDisplayedCanvasIndex(%1)").arg(index);
    displayedCanvas = index;
}

void FakeContentViewServices::setVisibleSubPlot(bool visible) {
    calls << QStringLiteral("setVisibleSubPlot(%1)").arg(visible ? "on" : "off");
    // The call is noted before the throw, so a failed set-up still shows in `calls`.
    if (canvasSetUpFails) throw std::runtime_error("the canvas could not be set up");
}

void FakeContentViewServices::setCanvasCurrentAreaId(int id) {
    calls << QStringLiteral("setCanvasCurrentAreaId(%1)").arg(id);
}

void FakeContentViewServices::setCanvasCurrentLayerId(int id) {
    calls << QStringLiteral("setCanvasCurrentLayerId(%1)").arg(id);
}

void FakeContentViewServices::setDistanceOnly(bool value) {
    calls << QStringLiteral("setDistanceOnly(%1)").arg(value ? "on" : "off");
    distanceOnly = value;
}

QCoro::Task<> FakeContentViewServices::stopLogging() {
    calls << QStringLiteral("stopLogging");
    logging = false;
    co_return;
}

QCoro::Task<> FakeContentViewServices::leaveLogging() {
    calls << QStringLiteral("leaveLogging");
    // Same effect on the flag as stopLogging(); only the noted text tells the two apart.
    logging = false;
    co_return;
}

QCoro::Task<bool> FakeContentViewServices::saveAs() {
    calls << QStringLiteral("saveAs");
    co_return saveAsWrites;
}

}  // namespace app::test
