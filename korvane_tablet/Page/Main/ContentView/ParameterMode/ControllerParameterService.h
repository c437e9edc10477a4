#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Page/Main/ContentView/ParameterMode/IParameterSensorService.h"

namespace qor {
class SensorController;
}

namespace app {

// The parameter pages' sensor operations served by a SensorController: the
// progress dialogs of the reads, reconnection to the stored address, reboot.
// `address` gives the address (Ethernet) or device (Bluetooth) to connect to
// again after a reboot or reconnection.
class ControllerParameterService final : public IParameterSensorService {
public:
    ControllerParameterService(qor::SensorController& controller, std::function<std::string()> address);

    bool isConnected() const override;
    [[nodiscard]] qor::Subscription listenConnected(std::function<void()> listener) override;
    std::shared_ptr<const qor::VntInformation> information() const override;
    qor::SensorParameterNotifier& parameterNotifier() override;
    qor::RegionParameterNotifier& regionParameterNotifier() override;

    QCoro::Task<bool> readParameters(QWidget* context, std::function<void(const qor::CRResult&)> results) override;
    QCoro::Task<qor::ComStatus> writeParameter(qor::ParameterDetail detail) override;
    QCoro::Task<bool> loadInformation() override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<bool> reconnect(std::chrono::milliseconds waitTime) override;
    QCoro::Task<bool> requestReboot(QWidget* context, bool autoReconnect, std::chrono::milliseconds waitTime) override;
    QCoro::Task<bool> changeProtectionMode(bool toProtection) override;
    QCoro::Task<qor::ComStatus> readRegionParametersWithProgress(QWidget* context,
                                                                 std::vector<qor::RegionParameterRecord> records,
                                                                 RegionReadCallback callback) override;
    QCoro::Task<qor::ComStatus> writeRegionParameter(qor::RegionParameterRecord record) override;

    // The status of a reply's code: "" (no reply) is a time-out, a code no
    // status carries is failure.
    static qor::ComStatus statusOf(const std::string& code);

private:
    qor::SensorController& _controller;
    std::function<std::string()> _address;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    ~ControllerParameterService() override { *_alive = false; }
};

}  // namespace app
