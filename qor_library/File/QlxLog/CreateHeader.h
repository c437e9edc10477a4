#pragma once

#include "File/ISerializable.h"
#include "File/QlxLog/HeaderTags.h"
#include "VntLib/Data/Information/VntInformation.h"

#include <string>
#include <string_view>

namespace qor {

// The entries of a scan-log header: tag line, "\r\n", value line, "\r\n". The try...
// builders give "" when their condition fails.
class CreateHeader {
public:
    static constexpr std::string_view kCaptureMode = "ME_Capture_mode";
    // Written for [scanMsec] when the motor speed gives no finite period (0 or below):
    // the period a reader assumes when the entry is missing.
    static constexpr int kFallbackScanMsec = 25;

    static std::string appName(std::string_view name);
    static std::string appVersion(std::string_view version);
    static std::string model(const VntInformation& information);
    static std::string serialNumber(const VntInformation& information);
    static std::string firstStep(const VntInformation& information);
    static std::string lastStep(const VntInformation& information);
    static std::string frontStep(const VntInformation& information);
    static std::string minRange(const VntInformation& information);
    static std::string maxRange(const VntInformation& information);
    static std::string totalSteps(const VntInformation& information);
    static std::string motorSpeed(const VntInformation& information);
    static std::string scanMsec(const VntInformation& information);
    static std::string tryGrouping(const VntInformation& information, int grouping);
    static std::string tryAuxiliaryOutputs(const VntInformation& information);
    static std::string tryNumberOfLayer(const VntInformation& information);
    static std::string tryLayerMode(const VntInformation& information);
    static std::string captureMode();
    // Tag line, the object's lines, one empty line.
    static std::string serialize(HeaderTags tag, const ISerializable& object);

    // 1000 / (motorSpeed / 60), truncated; kFallbackScanMsec for a speed of 0 or below.
    static int scanPeriodMsec(int motorSpeed);

private:
    static std::string _setKeyValue(HeaderTags tag, std::string_view value, bool newLine = true);
};

}  // namespace qor
