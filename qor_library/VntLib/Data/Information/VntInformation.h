#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "VntLib/Data/Information/InformationRecord.h"
#include "VntLib/Data/OrderedMap.h"

namespace qor {

// What the sensor reports about itself, read through typed getters with fixed
// defaults: an absent key, an item of another type or a text that does not
// parse gives the default. Nothing is cached; every getter looks its key up.
//
// The information is outside input, so every number the program computes with
// is held within limits (see limits()): a reported value beyond them reads as
// the nearest limit. Within them no product or allocation made from the
// values can overflow or run away (a scan distance of 4 hexadecimal digits
// times the resolution, step counts, area and layer loops).
class VntInformation {
public:
    struct Limit {
        std::string_view key;
        std::int64_t min;
        std::int64_t max;
    };
    // The keys held and their limits (inclusive). Steps: 0 to 65535 (at most
    // 65536 per turn); lengths: 0 to 65535 before the range resolution, which
    // is 1 to 100; field of view 0 to 360 degrees; at most 99 areas (two
    // decimal digits), 16 regions and 16 layers (one hexadecimal digit).
    static const std::vector<Limit>& limits();
    // The keys whose reported value lies outside its limits, in limits() order.
    std::vector<std::string> keysOutOfLimits() const;

    VntInformation() = default;
    // Inserts every record under its key in order; a later record of a key
    // replaces the earlier one at the position where the key first appeared.
    explicit VntInformation(const std::vector<InformationRecord>& records);

    // The typed value of a key (int, std::int64_t, bool or std::string, as the
    // default), or the default when the key is absent.
    template <class T>
    T _getValue(std::string_view key, T defaultValue) const {
        const InformationRecord* record = _recordMap.find(key);
        if (!record) return defaultValue;
        return ParameterType::toValue<T>(record->value, record->type, defaultValue);
    }
    std::string _getValue(std::string_view key, const char* defaultValue) const {
        return _getValue<std::string>(key, std::string(defaultValue));
    }

    bool containsKey(std::string_view key) const { return _recordMap.contains(key); }

    std::vector<InformationRecord> records() const { return _recordMap.values(); }

    // Replaces the records of keys already present (same position); records of
    // other keys are ignored.
    void update(const std::vector<InformationRecord>& records);

    int frontStep() const;
    int totalSteps() const;
    int firstStep() const;
    int lastStep() const;
    int areaFrontStep() const;
    int areaTotalSteps() const;
    int areaFirstStep() const;
    int areaLastStep() const;
    int rangeResolution() const;
    int minRange() const;
    int maxRange() const;
    int areaMaxRange() const;
    int fieldOfView() const;
    int motorSpeed() const;
    int scanSkipCount() const;
    std::int64_t uptime() const;
    int layerMode() const;
    int maxAreas() const;
    // The most areas any sensor's information can give (the upper limit of max_areas).
    static int mostAreas();
    int maxRegions() const;
    int numberOfLayers() const;
    int maxOutputs() const;
    int maxInputs() const;

    bool supportsMultiLayer() const;
    bool supportsDetached() const;
    bool supportsReferenceArea() const;
    bool hasLaserOffArea() const;
    bool supportsAreaCommit() const;
    bool supportsAuxiliaryOutputsInSim() const;
    bool supportsVariableResolution() const;
    bool supportsBluetooth() const;

    std::vector<std::string> auxiliaryOutputs() const;
    std::string productName() const;
    std::string serialNumber() const;
    std::string firmwareVersion() const;
    std::string currentStatus() const;
    std::string currentState() const;

private:
    // The value of a key of limits(), held within its limits.
    int _held(std::string_view key, int defaultValue) const;
    int _variableResolutionValue(std::string_view key, int defaultValue, int fallback) const;
    std::string _text(std::string_view key, std::string_view defaultValue) const;

    OrderedMap<InformationRecord> _recordMap;
};

}  // namespace qor
