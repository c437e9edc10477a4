#include "DefaultSensor.h"

#include <algorithm>
#include <cctype>

namespace emulator {

namespace {

// Step geometry of both models: 2880 steps per turn, steps 0 to 800 measured.
constexpr int kDefaultSensorTotalSteps = 2880;
constexpr int kDefaultSensorFirstStep = 0;
constexpr int kDefaultSensorLastStep = 800;

}  // namespace

DefaultSensor::DefaultSensor(SensorEmulator& emulator, SensorModelKind model)
    : _emulator(emulator),
      _model(model),
      _areas(emulator),
      _scans(emulator),
      _reference(emulator),
      _scene(kDefaultSensorTotalSteps, kDefaultSensorFirstStep, kDefaultSensorLastStep) {
    describe(_emulator.model(), model);
    _areas.refusalStatus = "12";
    _reference.stepCount = kDefaultSensorLastStep - kDefaultSensorFirstStep + 1;
    _scans.steps = kDefaultSensorLastStep - kDefaultSensorFirstStep + 1;
    _scans.areaNumberOf = [](int) { return 0; };
    // The sensor counts its time stamp in microseconds.
    _scans.timestampOf = [this](int) {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now() - _start)
                                             .count());
    };
    // Every step of one scan sees the scene at the same moment.
    _scans.echoOf = [this](int index, int step) {
        const RoomScene::Echo echo = _scene.echo(step, _seconds(), index);
        return std::pair<int, int>(echo.distance, echo.intensity);
    };
    _emulator.setHandler("PA", [](const std::string&) { return EmulatorReply{"31", std::nullopt, false, false}; });
}

double DefaultSensor::_seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

void DefaultSensor::enablePassword(const EmulatorAes128::Block& key, std::string password) {
    _password = std::make_unique<EmulatorBluetoothAuth>(_emulator, key, std::move(password));
}

std::optional<SensorModelKind> DefaultSensor::modelFromName(std::string_view name) {
    std::string compact;
    for (const char c : name) {
        if (c == '-' || std::isspace(static_cast<unsigned char>(c))) continue;
        compact.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    if (compact == "KRX62TBM") return SensorModelKind::krx62tbm;
    if (compact == "KRX62TBN") return SensorModelKind::krx62tbn;
    return std::nullopt;
}

std::string DefaultSensor::modelName(SensorModelKind model) {
    return model == SensorModelKind::krx62tbm ? "KRX-62TBM" : "KRX-62TBN";
}

void DefaultSensor::describe(EmulatorModel& model, SensorModelKind kind) {
    const bool bluetooth = kind == SensorModelKind::krx62tbn;
    // Type codes: "0" bit, "1" decimal, "2" hexadecimal, "5" text.
    model.information = {
        {"product_name", "5", modelName(kind)},
        {"serial_number", "5", bluetooth ? "EMU62N0001" : "EMU62M0001"},
        {"firmware_version", "5", "1.0.0"},
        {"current_status", "5", "normal"},
        {"current_state", "5", "protection mode"},
        {"uptime", "2", "0"},
        {"field_of_view", "2", "64"},
        {"num_steps", "2", "B40"},
        {"first_step", "2", "0"},
        {"last_step", "2", "320"},
        {"front_step", "2", "190"},
        {"min_range", "2", "A"},
        {"max_range", "2", "7530"},
        {"max_level", "2", "7530"},
        {"range_resolution", "2", "1"},
        {"max_areas", "1", "2"},
        {"max_regions", "2", "5"},
        {"area_max_range", "2", "2710"},
        {"motor_speed", "1", "1200"},
        {"supports_detached", "0", "0"},
        {"auxiliary_outputs", "5", "Reference"},
        {"supports_multi_layer", "0", "1"},
        {"number_of_layers", "2", "3"},
        {"layer_mode", "2", "0"},
        {"supports_laser_off_area", "0", "0"},
        {"supports_reference_area", "0", "1"},
        {"supports_area_commit", "0", "1"},
        {"comm_interfaces", "5", bluetooth ? "ETHERNET;BLUETOOTH" : "ETHERNET"},
    };
    model.statusKeys = {"current_state", "current_status", "uptime"};
    model.protectionMode = true;
    // name, type, width (two hexadecimal digits), access, value
    model.sensorParameters = {
        {"invert_outputs", "0", "01", "U", "0"},
        {"reference_input_on", "0", "01", "U", "0"},
        {"meas_mode", "1", "01", "U", "1"},
    };
    if (bluetooth) model.sensorParameters.push_back({"bluetooth_signal_mode", "1", "01", "U", "1"});
    const std::vector<EmulatedParameter> rest = {
        {"udp_reply_addr", "5", "0C", "U", "192168000100"},
        {"layer_mode", "1", "01", "U", "0"},
        {"rain_filter_n", "2", "01", "U", "0"},
        {"scanmedian_filter_value", "1", "01", "U", "0"},
        {"irg_filter_on", "0", "01", "U", "0"},
        {"echo_select", "0", "01", "U", "1"},
        {"scan_skip_count", "2", "02", "U", "00"},
    };
    model.sensorParameters.insert(model.sensorParameters.end(), rest.begin(), rest.end());
    model.referenceParameters = {
        {"tolerance", "2", "04", "U", "0064"},
        {"on_delay", "2", "03", "U", "000"},
        {"off_delay", "2", "03", "U", "000"},
        {"minimum_detect_size", "2", "04", "U", "001E"},
    };
    model.regionParameters = {
        {"on_delay", "2", "03", "U", "000"},
        {"off_delay", "2", "03", "U", "000"},
        {"hysteresis", "2", "02", "U", "00"},
        {"minimum_detect_size", "2", "04", "U", "001E"},
    };
    model.regionValues.clear();
}

}  // namespace emulator
