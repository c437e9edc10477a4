#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace emulator {

// One item of the sensor's self-description: key, type code ("0".."5"), value.
struct InfoItem {
    std::string key;
    std::string type;
    std::string value;
};

// One parameter as the sensor lists it: name, type code, width in hexadecimal
// digits ("04"), access letter; and its current value text.
struct EmulatedParameter {
    std::string name;
    std::string type;
    std::string width;
    std::string access;
    std::string value;
};

// What the emulated sensor knows: its information, its three parameter sets
// and whether it runs in protection mode.
class EmulatorModel {
public:
    EmulatorModel();

    std::vector<InfoItem> information;
    // Keys answered by the status request ("#sIN").
    std::vector<std::string> statusKeys{"current_state", "current_status", "uptime"};
    std::vector<EmulatedParameter> sensorParameters;
    std::vector<EmulatedParameter> referenceParameters;
    // Definitions of the region parameters; their values are kept per area and region.
    std::vector<EmulatedParameter> regionParameters;
    std::map<std::tuple<int, int, std::string>, std::string> regionValues;
    bool protectionMode = true;

    void setInformation(const std::string& key, const std::string& type, const std::string& value);
    std::optional<std::string> informationValue(const std::string& key) const;

    static EmulatedParameter* find(std::vector<EmulatedParameter>& set, const std::string& name);

    // The region parameter value, its definition's default when never written.
    std::string regionValue(int area, int region, const std::string& name) const;
};

}  // namespace emulator
