/*
 * Holds the values that the emulator's commands report and change. The constructor fills the lists
 * with defaults, and the order of their entries is the order in which the listing commands send
 * them. Region parameters are split in two: the list gives names and defaults, while a map holds
 * just the values written for one area and region.
 */
#include "EmulatorModel.h"

namespace emulator {

EmulatorModel::EmulatorModel() {
    information = {
        {"product_name", "5", "EMU-2D"},
        {"serial_number", "5", "EMU00001"},
        {"firmware_version", "5", "1.0.0"},
        {"current_status", "5", "normal"},
        {"current_state", "5", "protection mode"},
        {"num_steps", "1", "2880"},
        {"front_step", "1", "1080"},
        {"first_step", "1", "0"},
        {"last_step", "1", "2160"},
        {"range_resolution", "1", "1"},
        {"min_range", "1", "10"},
        {"max_range", "1", "30000"},
        {"motor_speed", "1", "2400"},
        {"max_areas", "1", "32"},
        {"max_regions", "1", "3"},
        {"number_of_layers", "1", "1"},
        {"uptime", "2", "0"},
        {"supports_area_commit", "0", "1"},
        {"comm_interfaces", "5", "ETHERNET"},
    };
    sensorParameters = {
        {"meas_mode", "1", "02", "U", "0"},
        {"ip_address", "5", "0F", "U", "192.168.0.10"},
        {"response_time", "1", "04", "U", "30"},
    };
    referenceParameters = {
        {"ref_margin", "1", "04", "U", "100"},
        {"ref_min_distance", "1", "04", "U", "50"},
    };
    regionParameters = {
        {"on_delay", "1", "04", "U", "0"},
        {"off_delay", "1", "04", "U", "0"},
        {"hysteresis", "1", "04", "U", "0"},
        {"min_detect_size", "1", "04", "U", "0"},
    };
}

// Replaces the first entry with this key in place, so its position in the listing stays; an
// unknown key is appended at the end.
void EmulatorModel::setInformation(const std::string& key, const std::string& type, const std::string& value) {
    for (auto& item : information) {
        if (item.key == key) {
            item.type = type;
            item.value = value;
            return;
        }
    }
    information.push_back({key, type, value});
}

std::optional<std::string> EmulatorModel::informationValue(const std::string& key) const {
    for (const auto& item : information) {
        if (item.key == key) return item.value;
    }
    return std::nullopt;
}

// The pointer refers to an element of the given vector and is valid only until that vector grows
// or is reassigned. A null result means the name is unknown.
EmulatedParameter* EmulatorModel::find(std::vector<EmulatedParameter>& set, const std::string& name) {
    for (auto& p : set) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

std::string EmulatorModel::regionValue(int area, int region, const std::string& name) const {
    // A value written for area 1, region 2 is found under exactly that key; region 3 still gets
    // the default. A name without a definition gives an empty text.
    const auto it = regionValues.find({area, region, name});
    if (it != regionValues.end()) return it->second;
    for (const auto& p : regionParameters) {
        if (p.name == name) return p.value;
    }
    return {};
}

}  // namespace emulator
