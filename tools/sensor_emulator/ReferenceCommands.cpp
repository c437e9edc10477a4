/*
 * Registers handlers that keep layer texts in a map by id and serve them back unchanged. A layer
 * missing from the map is read as a generated empty one but is not stored.
 */
#include "ReferenceCommands.h"

#include <charconv>

namespace emulator {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";
}

ReferenceCommands::ReferenceCommands(SensorEmulator& emulator) : _emulator(emulator) {
    _emulator.setHandler("YR", [this](const std::string& body) {
        int id = 0;
        const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), id);
        // The whole body must be a number from 0 to 15; "3x" fails because parsing stops before
        // the end.
        if (body.empty() || ec != std::errc() || end != body.data() + body.size() || id < 0 || id > 15) {
            return EmulatorReply{"12", std::nullopt, false, false};
        }
        const auto it = layers.find(id);
        return EmulatorReply{"00", it != layers.end() ? it->second : emptyLayer(id), false, false};
    });
    _emulator.setHandler("YW", [this](const std::string& body) {
        // An empty body is looked up as 'x', which is no digit here, so the test below returns
        // before size() - 1 could wrap around.
        const auto digit = std::string(kHex).find(body.empty() ? 'x' : body.front());
        // Four steps make 1 + 4 * 13 = 53 characters; the id alone also passes.
        if (digit == std::string::npos || (body.size() - 1) % 13 != 0) {
            return EmulatorReply{"12", std::nullopt, false, false};
        }
        layers[static_cast<int>(digit)] = body;
        return EmulatorReply{};
    });
    _emulator.setHandler("YS", [this](const std::string&) {
        ++generateCount;
        for (auto& [id, text] : layers) text = emptyLayer(id);
        return EmulatorReply{};
    });
    _emulator.setHandler("SM", [this](const std::string& body) {
        lastSimulation = body;
        return EmulatorReply{};
    });
}

std::string ReferenceCommands::emptyLayer(int id) const {
    std::string text(1, kHex[id & 0xF]);
    for (int s = 0; s < stepCount; ++s) text += "N000000000000";
    return text;
}

}  // namespace emulator
