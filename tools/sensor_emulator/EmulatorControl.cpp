/*
 * Splits a typed line into words and acts on the emulator's links or its sensor parameters.
 */
#include "EmulatorControl.h"

#include <sstream>
#include <vector>

#include "SensorEmulator.h"

namespace emulator {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) result.push_back(word);
    return result;
}

}  // namespace

std::string EmulatorControl::handle(const std::string& line) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) return "";
    // The word count is part of the match, so "drop now" or a value containing a space ends at the
    // command list.
    if (w[0] == "drop" && w.size() == 1) {
        // Counted before closing, because closing changes the socket states that the count reads.
        const int open = _sensor.openClientCount();
        _sensor.closeClients();
        return "closed " + std::to_string(open) + " link(s)";
    }
    if ((w[0] == "set" && w.size() == 3) || (w[0] == "get" && w.size() == 2)) {
        EmulatedParameter* parameter = EmulatorModel::find(_sensor.model().sensorParameters, w[1]);
        if (!parameter) return "no sensor parameter " + w[1];
        // The pointer leads into the live model, so the next "#CR" reports this text.
        if (w[0] == "set") parameter->value = w[2];
        return w[1] + "=" + parameter->value;
    }
    return "commands: drop | set NAME VALUE | get NAME";
}

}  // namespace emulator
