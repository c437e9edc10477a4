#pragma once

#include <string>
#include <vector>

#include "VntLib/Data/Information/InformationRecord.h"

namespace app {

// The built-in information of one sensor model: the records a sensor of that
// model would report about itself, used when no sensor is connected (new
// project, project file, scan log). The records feed VntInformation as they are.
class SensorBasicInformation {
public:
    // Fills the 21 fixed records and, when `interfaces` is not empty, a last
    // "comm_interfaces" record with it.
    SensorBasicInformation(const std::string& interfaces, std::string modelName);

    const std::vector<qor::InformationRecord>& records() const { return _records; }
    const std::string& modelName() const { return _modelName; }

private:
    std::vector<qor::InformationRecord> _records;
    std::string _modelName;
};

}  // namespace app
