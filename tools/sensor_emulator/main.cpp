// A loopback sensor for manual checks and for running the program against:
//   sensor-emulator [--port N] [--model KRX-62TBN|KRX-62TBM]
//                   [--layout three-layer|single-layer] [--populated] [--password TEXT]
// Listens on 127.0.0.1 (port 0 or none: the system chooses), prints the port
// and serves a whole sensor of the model (default KRX-62TBN) that scans a room.
// The layout is a sensor of 3 layers, 2 areas and 5 regions (the default) or of
// 1 layer, 32 areas (area 0 laser-off) and 3 regions; --populated makes it hold
// regions of every type, parameters that are not the defaults and a reference area.
// The password step is checked when KORVANE_BLE_KEY holds the key (32
// hexadecimal digits or 16 characters) and --password gives the password;
// otherwise every password request is refused.
// Lines typed on standard input act out what the sensor does on its own (see EmulatorControl):
// "drop" closes the links, "set scan_skip_count 00" changes what it holds.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include "DefaultSensor.h"
#include "EmulatorControl.h"
#include "SensorEmulator.h"

namespace {

int usage() {
    std::printf(
        "usage: sensor-emulator [--port N] [--model KRX-62TBN|KRX-62TBM] [--layout three-layer|single-layer]"
        " [--populated] [--password TEXT]\n");
    return 2;
}

int keyDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<emulator::EmulatorAes128::Block> keyFromText(const std::string& text) {
    emulator::EmulatorAes128::Block key{};
    if (text.size() == 32) {
        for (std::size_t i = 0; i < key.size(); ++i) {
            const int high = keyDigit(text[2 * i]);
            const int low = keyDigit(text[2 * i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            key[i] = static_cast<std::uint8_t>(high * 16 + low);
        }
        return key;
    }
    if (text.size() == 16) {
        for (std::size_t i = 0; i < key.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x21 || c > 0x7E) return std::nullopt;
            key[i] = c;
        }
        return key;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto args = QCoreApplication::arguments();
    quint16 port = 0;
    emulator::SensorProfile profile;
    std::optional<std::string> password;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == "--port" || (!arg.startsWith("--") && i == 1)) {
            const QString text = arg == "--port" ? (hasValue ? args.at(++i) : QString()) : arg;
            bool ok = false;
            const uint value = text.toUInt(&ok);
            if (!ok || value > 65535) return usage();
            port = static_cast<quint16>(value);
        } else if (arg == "--model" && hasValue) {
            const auto kind = emulator::DefaultSensor::modelFromName(args.at(++i).toStdString());
            if (!kind) return usage();
            profile.model = *kind;
        } else if (arg == "--layout" && hasValue) {
            const auto layout = emulator::SensorProfile::layoutFromName(args.at(++i).toStdString());
            if (!layout) return usage();
            profile.layout = *layout;
        } else if (arg == "--populated") {
            profile.populated = true;
        } else if (arg == "--password" && hasValue) {
            password = args.at(++i).toStdString();
        } else {
            return usage();
        }
    }

    emulator::SensorEmulator sensor;
    emulator::DefaultSensor& device = sensor.installDefaultSensor(profile);
    const char* keyText = std::getenv("KORVANE_BLE_KEY");
    const auto key = keyText ? keyFromText(keyText) : std::nullopt;
    if (key && password) {
        device.enablePassword(*key, *password);
    } else if (password) {
        std::printf("sensor-emulator: KORVANE_BLE_KEY is not set or malformed; password requests are refused\n");
    }
    if (!sensor.start(port)) {
        std::printf("sensor-emulator: cannot listen on 127.0.0.1:%u\n", static_cast<unsigned>(port));
        return 1;
    }
    std::printf("sensor-emulator (%s) listening on 127.0.0.1:%u\n", profile.name().c_str(),
                static_cast<unsigned>(sensor.port()));
    std::fflush(stdout);

    emulator::EmulatorControl control(sensor);
    std::string typed;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            // Standard input has ended (or is not there): the sensor serves on without it.
            input.setEnabled(false);
            return;
        }
        typed.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = typed.find('\n')) != std::string::npos;) {
            const std::string answer = control.handle(typed.substr(0, end));
            typed.erase(0, end + 1);
            if (answer.empty()) continue;
            std::printf("sensor-emulator: %s\n", answer.c_str());
            std::fflush(stdout);
        }
        // A line past any command's length is no command.
        if (typed.size() > 4096) typed.clear();
    });
    return app.exec();
}
