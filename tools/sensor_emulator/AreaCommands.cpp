/*
 * Answers the area commands from an in-memory store. The constructor hooks a handler to each
 * command header; reads and writes cut a fixed-width address off the request body, check it
 * against the geometry and then look up or replace one region text. The geometry is asked from the
 * emulator's model on each request, so a changed information list counts from the next command on.
 * The handlers capture this object, so it must stay at its address while the emulator can still
 * call them.
 */
#include "AreaCommands.h"

#include <charconv>

namespace emulator {

namespace {

// The whole text must be a number: "12x", a leading blank, a "0x" prefix or a value too large for
// int gives none.
std::optional<int> parseInt(std::string_view text, int base) {
    int value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

EmulatorReply status(std::string code, std::optional<std::string> data = std::nullopt) {
    EmulatorReply reply;
    reply.status = std::move(code);
    reply.data = std::move(data);
    return reply;
}

}  // namespace

AreaCommands::AreaCommands(SensorEmulator& emulator) : _emulator(emulator) {
    _emulator.setHandler("AR", [this](const std::string& body) { return _read(body, false); });
    _emulator.setHandler("cAR", [this](const std::string& body) { return _read(body, true); });
    _emulator.setHandler("AW", [this](const std::string& body) { return _write(body, false); });
    _emulator.setHandler("cAW", [this](const std::string& body) { return _write(body, true); });
    _emulator.setHandler("AC", [this](const std::string&) {
        // Counted before the refusal is looked at, so refused commits count too. The store itself
        // is untouched, as writes land there at once.
        ++commitCount;
        if (commitRefusal) return status(*commitRefusal);
        return status("00");
    });
    _emulator.setHandler("AF", [this](const std::string&) { return _failures(false); });
    _emulator.setHandler("cAF", [this](const std::string&) { return _failures(true); });
}

// Reads the value as decimal whatever its type code says; a missing or unparsable value gives the
// fallback.
int AreaCommands::_info(const std::string& key, int fallback) const {
    const auto value = _emulator.model().informationValue(key);
    if (!value) return fallback;
    return parseInt(*value, 10).value_or(fallback);
}

std::string AreaCommands::regionText(int area, int layer, int region) const {
    const auto it = store.find({area, layer, region});
    return it != store.end() ? it->second : kEmptyRegionText;
}

EmulatorReply AreaCommands::_read(const std::string& body, bool multi) const {
    // area (2 decimal digits), layer (hexadecimal digit, multi-layer only), region (decimal)
    const std::size_t regionAt = multi ? 3 : 2;
    // At least one region digit must follow the address, which also keeps the substr() calls in
    // range.
    if (body.size() <= regionAt) return status("12");
    const auto area = parseInt(std::string_view(body).substr(0, 2), 10);
    const auto layer = multi ? parseInt(std::string_view(body).substr(2, 1), 16) : std::optional<int>(0);
    const auto region = parseInt(std::string_view(body).substr(regionAt), 10);
    if (!area || !layer || !region || *area >= _info("max_areas", 32) || *region >= _info("max_regions", 3) ||
        *layer >= _info("number_of_layers", 1)) {
        return status("12");
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The reply repeats the address with the region as one hexadecimal digit: body "01210" reads
    // area 1, layer 2, region 10 and answers "012A" plus the region text.
    std::string data = body.substr(0, 2);
    if (multi) data.push_back(kHex[*layer & 0xF]);
    data.push_back(kHex[*region & 0xF]);
    return status("00", data + regionText(*area, *layer, *region));
}

EmulatorReply AreaCommands::_write(const std::string& body, bool multi) {
    // area (2 decimal digits), layer (hexadecimal digit, multi-layer only), region (hexadecimal digit), text
    const std::size_t textAt = multi ? 4 : 3;
    if (body.size() <= textAt) return status("12");
    const auto area = parseInt(std::string_view(body).substr(0, 2), 10);
    const auto layer = multi ? parseInt(std::string_view(body).substr(2, 1), 16) : std::optional<int>(0);
    const auto region = parseInt(std::string_view(body).substr(textAt - 1, 1), 16);
    // The text is not parsed here; a colon somewhere in the body is the only thing asked of it.
    if (!area || !layer || !region || *area >= _info("max_areas", 32) || *region >= _info("max_regions", 3) ||
        *layer >= _info("number_of_layers", 1) || body.find(':') == std::string::npos) {
        return status("12");
    }
    const Key key{*area, *layer, *region};
    // Checked after the address, so a bad address gets "12" whatever refusalStatus holds.
    if (refusedRegions.count(key)) return status(refusalStatus);
    store[key] = body.substr(textAt);
    return status("00");
}

EmulatorReply AreaCommands::_failures(bool multi) const {
    if (failureDataOverride) return status("00", *failureDataOverride);
    // With a laser-off area the flags start at area 1. For 32 areas, one layer and three regions
    // that makes 31 * 3 = 93 flags, ordered by area, then layer, then region.
    const int first = _info("supports_laser_off_area", 1) != 0 ? 1 : 0;
    const int maxAreas = _info("max_areas", 32);
    const int layers = multi ? _info("number_of_layers", 1) : 1;
    const int regions = _info("max_regions", 3);
    std::string data;
    for (int area = first; area < maxAreas; ++area) {
        for (int layer = 0; layer < layers; ++layer) {
            data.append(static_cast<std::size_t>(regions), failedAreas.count({area, layer}) ? '1' : '0');
        }
    }
    return status("00", data);
}

}  // namespace emulator
