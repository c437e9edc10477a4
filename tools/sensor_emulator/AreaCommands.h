#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "SensorEmulator.h"

namespace emulator {

// Teaches an emulator the area commands: an area store per (area, layer,
// region) that "#AW"/"#cAW" write and "#AR"/"#cAR" read back, the commit
// "#AC" (which can be refused) and the failed-area query "#AF"/"#cAF".
// Single-layer commands address layer 0. The geometry comes from the
// emulator's information ("max_areas", "max_regions", "number_of_layers",
// "supports_laser_off_area"). The emulator must outlive this object.
class AreaCommands {
public:
    using Key = std::tuple<int, int, int>;  // area, layer, region

    // The text a region holds before anything was written: an empty polygon.
    static constexpr const char* kEmptyRegionText = "0000000000000000P00100000000:X";

    explicit AreaCommands(SensorEmulator& emulator);

    // Region texts as written (what follows the address).
    std::map<Key, std::string> store;
    // Writes to these regions are answered with refusalStatus and not stored.
    std::set<Key> refusedRegions;
    std::string refusalStatus = "12";
    // When set, "#AC" is answered with this status.
    std::optional<std::string> commitRefusal;
    // Area layers the failed-area query reports (every region flag "1").
    std::set<std::pair<int, int>> failedAreas;
    // When set, the failed-area query answers this data as it is.
    std::optional<std::string> failureDataOverride;
    int commitCount = 0;

    std::string regionText(int area, int layer, int region) const;

private:
    int _info(const std::string& key, int fallback) const;
    EmulatorReply _read(const std::string& body, bool multi) const;
    EmulatorReply _write(const std::string& body, bool multi);
    EmulatorReply _failures(bool multi) const;

    SensorEmulator& _emulator;
};

}  // namespace emulator
