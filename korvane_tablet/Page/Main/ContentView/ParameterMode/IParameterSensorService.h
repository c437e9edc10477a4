#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

#include "Common/Subscription.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Notifier/RegionParameterNotifier.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"
#include "VntLib/Data/Parameter/ParameterDetail.h"
#include "VntLib/Data/RegionParameter/RegionParameterRecord.h"
#include "VntLib/Protocol/CRResult.h"
#include "VntLib/Protocol/ComStatus.h"

class QWidget;

namespace app {

// The operations of the sensor service that the two parameter pages use. The
// names and results are those of SensorServiceProvider, so the service (or a
// thin adapter over it) can stand behind the pages; ControllerParameterService
// serves them straight from a SensorController.
//
// Operations that show a progress take the screen context the dialog belongs to.
class IParameterSensorService {
public:
    using RegionReadCallback = std::function<void(const qor::RegionParameterRecord& record, bool failed)>;

    virtual ~IParameterSensorService() = default;

    // The connected flag and its changes.
    virtual bool isConnected() const = 0;
    [[nodiscard]] virtual qor::Subscription listenConnected(std::function<void()> listener) = 0;
    // The current sensor information (never null).
    virtual std::shared_ptr<const qor::VntInformation> information() const = 0;
    // The sensor-side holders.
    virtual qor::SensorParameterNotifier& parameterNotifier() = 0;
    virtual qor::RegionParameterNotifier& regionParameterNotifier() = 0;

    // Reads every parameter whose definition has user access, one request each,
    // behind the line progress "Reading parameter settings from the sensor...";
    // one result per parameter (a time-out ends the read); true when every
    // read succeeded.
    virtual QCoro::Task<bool> readParameters(QWidget* context, std::function<void(const qor::CRResult&)> results) = 0;
    virtual QCoro::Task<qor::ComStatus> writeParameter(qor::ParameterDetail detail) = 0;
    virtual QCoro::Task<bool> loadInformation() = 0;
    virtual QCoro::Task<> disconnect() = 0;
    virtual QCoro::Task<bool> reconnect(std::chrono::milliseconds waitTime) = 0;
    virtual QCoro::Task<bool> requestReboot(QWidget* context, bool autoReconnect, std::chrono::milliseconds waitTime) = 0;
    virtual QCoro::Task<bool> changeProtectionMode(bool toProtection) = 0;

    // One read request per record, in order, behind the line progress "Reading
    // area region parameter settings from the sensor..." without Cancel; after
    // each record the callback hears whether its status was failure. Stops at
    // once on a time-out. timeout / success (all records) / failure.
    virtual QCoro::Task<qor::ComStatus> readRegionParametersWithProgress(QWidget* context,
                                                                         std::vector<qor::RegionParameterRecord> records,
                                                                         RegionReadCallback callback) = 0;
    virtual QCoro::Task<qor::ComStatus> writeRegionParameter(qor::RegionParameterRecord record) = 0;
};

}  // namespace app
