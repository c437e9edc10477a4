/*
 * Keeps the sensor's reported items in an ordered map and turns them into typed values on each
 * call. Numeric getters mostly go through _held, which reads the item or its default and then
 * clamps it to the limits table; lengths are afterwards multiplied by the range resolution. Some
 * getters fall back on another getter when their own key is absent. Because nothing is cached, an
 * update shows in the next call.
 */
#include "VntLib/Data/Information/VntInformation.h"

#include <algorithm>
#include <limits>

namespace qor {

namespace {

// Lengths are multiplied by the range resolution; a product outside int is held
// at the int limits rather than wrapped.
int scaled(long long value, long long resolution) {
    // The product is formed in long long so that the comparison with the int limits happens before
    // narrowing. With the limits below, the largest length is 65535 * 100 = 6553500.
    const long long product = value * resolution;
    if (product > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (product < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

}  // namespace

const std::vector<VntInformation::Limit>& VntInformation::limits() {
    // Built once, on the first call, and constant afterwards, so pointers to its entries stay
    // valid.
    static const std::vector<Limit> table = {
        {"num_steps", 1, 65536},      {"area_num_steps", 1, 65536}, {"first_step", 0, 65535},
        {"last_step", 0, 65535},      {"front_step", 0, 65535},     {"area_first_step", 0, 65535},
        {"area_last_step", 0, 65535}, {"area_front_step", 0, 65535}, {"range_resolution", 1, 100},
        {"min_range", 0, 65535},      {"max_range", 0, 65535},      {"area_max_range", 0, 65535},
        {"field_of_view", 0, 360},    {"motor_speed", 0, 60000},    {"scan_skip_count", 0, 255},
        {"layer_mode", 0, 15},        {"max_areas", 0, 99},         {"max_regions", 0, 16},
        {"number_of_layers", 0, 16},  {"max_outputs", 0, 64},       {"max_inputs", 0, 64},
    };
    return table;
}

namespace {

// Gives null for a key without limits, which _held treats as bounded by int alone.
const VntInformation::Limit* informationLimitOf(std::string_view key) {
    const auto& table = VntInformation::limits();
    const auto it = std::find_if(table.begin(), table.end(), [key](const VntInformation::Limit& l) { return l.key == key; });
    return it != table.end() ? &*it : nullptr;
}

}  // namespace

int VntInformation::_held(std::string_view key, int defaultValue) const {
    const Limit* limit = informationLimitOf(key);
    // Read as 64 bits so that a number too large for int can still be clamped to its limit.
    const std::int64_t value = _getValue<std::int64_t>(key, defaultValue);
    if (!limit) return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                                 std::numeric_limits<int>::max()));
    // A reported range_resolution of 0 reads as 1 and one of 250 as 100. The default passes
    // through the same clamp.
    return static_cast<int>(std::clamp(value, limit->min, limit->max));
}

std::vector<std::string> VntInformation::keysOutOfLimits() const {
    std::vector<std::string> keys;
    for (const Limit& limit : limits()) {
        const InformationRecord* record = _recordMap.find(limit.key);
        if (!record) continue;
        const int radix = record->type.radix();
        // A type with radix 0 has no number to check, and text that does not parse gives no value;
        // neither is listed as out of limits.
        const auto value = radix != 0 ? ParameterType::_toIntValue(record->value, radix) : std::nullopt;
        if (value && (*value < limit.min || *value > limit.max)) keys.emplace_back(limit.key);
    }
    return keys;
}

VntInformation::VntInformation(const std::vector<InformationRecord>& records) {
    for (const auto& record : records) _recordMap.insertOrAssign(record.key, record);
}

void VntInformation::update(const std::vector<InformationRecord>& records) {
    for (const auto& record : records) {
        // Writing through the found pointer keeps the record's place in the map, and an unknown
        // key adds nothing.
        if (InformationRecord* present = _recordMap.find(record.key)) *present = record;
    }
}

int VntInformation::_variableResolutionValue(std::string_view key, int defaultValue, int fallback) const {
    // Once the feature is supported and the key is present, an unreadable value gives
    // defaultValue, not the fallback. The fallback serves only when the feature or the key is
    // lacking.
    if (supportsVariableResolution() && containsKey(key)) return _held(key, defaultValue);
    return fallback;
}

// Returns the raw value text whatever the record's type, so an empty reported value stays empty
// and does not become the default.
std::string VntInformation::_text(std::string_view key, std::string_view defaultValue) const {
    const InformationRecord* record = _recordMap.find(key);
    return record ? record->value : std::string(defaultValue);
}

int VntInformation::frontStep() const { return _held("front_step", 1080); }
int VntInformation::totalSteps() const { return _held("num_steps", 2880); }
int VntInformation::firstStep() const { return _held("first_step", 0); }
int VntInformation::lastStep() const { return _held("last_step", 2160); }

// Without variable resolution, or without the area key, the area uses the scan's own step value;
// the same holds for the three getters below.
int VntInformation::areaFrontStep() const { return _variableResolutionValue("area_front_step", 1080, frontStep()); }
int VntInformation::areaTotalSteps() const { return _variableResolutionValue("area_num_steps", 2880, totalSteps()); }
int VntInformation::areaFirstStep() const { return _variableResolutionValue("area_first_step", 0, firstStep()); }
int VntInformation::areaLastStep() const { return _variableResolutionValue("area_last_step", 2160, lastStep()); }

int VntInformation::rangeResolution() const { return _held("range_resolution", 1); }
// Reported lengths are in units of the range resolution: min_range 10 with a resolution of 2 gives
// 20.
int VntInformation::minRange() const { return scaled(_held("min_range", 10), rangeResolution()); }
int VntInformation::maxRange() const { return scaled(_held("max_range", 60000), rangeResolution()); }

int VntInformation::areaMaxRange() const {
    // maxRange() is already multiplied by the resolution, so it is returned as it is; scaling it
    // again would count the resolution twice.
    if (!containsKey("area_max_range")) return maxRange();
    return scaled(_held("area_max_range", 30000), rangeResolution());
}

int VntInformation::fieldOfView() const { return _held("field_of_view", 270); }
int VntInformation::motorSpeed() const { return _held("motor_speed", 2400); }
int VntInformation::scanSkipCount() const { return _held("scan_skip_count", 0); }
std::int64_t VntInformation::uptime() const { return _getValue<std::int64_t>("uptime", 0); }
int VntInformation::layerMode() const { return _held("layer_mode", 0); }
int VntInformation::maxAreas() const { return _held("max_areas", 32); }

// The lookup result is dereferenced without a null check, so "max_areas" must stay in the limits
// table. Its upper limit there gives 99.
int VntInformation::mostAreas() { return static_cast<int>(informationLimitOf("max_areas")->max); }
int VntInformation::maxRegions() const { return _held("max_regions", 3); }
int VntInformation::numberOfLayers() const { return _held("number_of_layers", 1); }

int VntInformation::maxOutputs() const {
    // Without its own key the output count equals the region count, and so is held to the
    // max_regions limit of 16 instead of 64.
    if (containsKey("max_outputs")) return _held("max_outputs", 3);
    return maxRegions();
}

int VntInformation::maxInputs() const {
    // The 5 applies only when the key is present but unreadable; an absent key leads to the
    // calculation from the area count.
    if (containsKey("max_inputs")) return _held("max_inputs", 5);
    const int areas = maxAreas();
    // Input bits needed to select one of the areas: the smallest n with
    // 2^n >= areas (0 areas, or a nonsensical negative count, need none).
    if (areas <= 0) return 0;
    // For 32 areas the loop stops at 5, as 2^5 = 32; 33 areas need 6, and a single area needs 0.
    // With maxAreas() held to 99, the result is at most 7.
    int bits = 0;
    while ((std::int64_t{1} << bits) < areas) ++bits;
    return bits;
}

bool VntInformation::supportsMultiLayer() const { return _getValue("supports_multi_layer", false); }
bool VntInformation::supportsDetached() const { return _getValue("supports_detached", false); }
bool VntInformation::supportsReferenceArea() const { return _getValue("supports_reference_area", false); }
// Unlike the other feature flags, this one is true when the sensor does not report it.
bool VntInformation::hasLaserOffArea() const { return _getValue("supports_laser_off_area", true); }
bool VntInformation::supportsAreaCommit() const { return _getValue("supports_area_commit", false); }
bool VntInformation::supportsAuxiliaryOutputsInSim() const { return _getValue("supports_aux_outputs_in_sim", false); }
bool VntInformation::supportsVariableResolution() const { return _getValue("supports_variable_resolution", false); }

bool VntInformation::supportsBluetooth() const {
    const InformationRecord* record = _recordMap.find("comm_interfaces");
    // A plain, case-sensitive text search, so the word counts wherever it stands in the value.
    return record && record->value.find("BLUETOOTH") != std::string::npos;
}

std::vector<std::string> VntInformation::auxiliaryOutputs() const {
    std::vector<std::string> names;
    const InformationRecord* record = _recordMap.find("auxiliary_outputs");
    if (!record) return names;
    // The view points into the stored record's text, which stays unchanged during the loop; the
    // names are copied out of it.
    std::string_view rest = record->value;
    while (true) {
        const auto separator = rest.find(';');
        // Without a further separator, substr takes all that is left. "A;;B;" gives "A" and "B",
        // as empty parts are dropped.
        const std::string_view part = rest.substr(0, separator);
        if (!part.empty()) names.emplace_back(part);
        // This test must come before remove_prefix, because npos + 1 wraps to 0 and the loop would
        // repeat the last part forever.
        if (separator == std::string_view::npos) break;
        rest.remove_prefix(separator + 1);
    }
    return names;
}

std::string VntInformation::productName() const { return _text("product_name", "Not set"); }
std::string VntInformation::serialNumber() const { return _text("serial_number", "Not set"); }
std::string VntInformation::firmwareVersion() const { return _text("firmware_version", "Not set"); }
std::string VntInformation::currentStatus() const { return _text("current_status", "Not set"); }
std::string VntInformation::currentState() const { return _text("current_state", "unknown state"); }

}  // namespace qor
