#pragma once

#include <QDateTime>

#include <functional>
#include <memory>
#include <string>

#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Measurement/MeasurementData.h"

namespace app {

// What a recording reads of the rest of the program. The root fills these from its
// shared state; tests give their own.
struct LogRecorderSources {
    // The sensor is connected.
    std::function<bool()> isConnected;
    // The sensor's current information.
    std::function<std::shared_ptr<const qor::VntInformation>()> information;
    // The latest scan.
    std::function<qor::MeasurementData()> latestScan;
    // The link is Bluetooth LE (the step grouping then comes from the preferences).
    std::function<bool()> isBluetooth;
    // The header text of a recording (see LogHeaderText), given the information and
    // the grouping.
    std::function<std::string(const qor::VntInformation& information, int grouping)> header;
    // The local clock.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

}  // namespace app
