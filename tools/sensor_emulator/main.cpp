// A loopback sensor for manual checks: sensor-emulator [port]
// Listens on 127.0.0.1 (port 0 or none: the system chooses) and prints the port.
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>

#include "SensorEmulator.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto args = QCoreApplication::arguments();
    quint16 port = 0;
    if (args.size() > 1) {
        bool ok = false;
        const uint value = args.at(1).toUInt(&ok);
        if (!ok || value > 65535) {
            std::printf("usage: sensor-emulator [port]\n");
            return 2;
        }
        port = static_cast<quint16>(value);
    }
    emulator::SensorEmulator sensor;
    if (!sensor.start(port)) {
        std::printf("sensor-emulator: cannot listen on 127.0.0.1:%u\n", static_cast<unsigned>(port));
        return 1;
    }
    std::printf("sensor-emulator listening on 127.0.0.1:%u\n", static_cast<unsigned>(sensor.port()));
    std::fflush(stdout);
    return app.exec();
}
