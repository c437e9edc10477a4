#pragma once

#include <string>
#include <vector>

class QWidget;

namespace engine {
class Messenger;
}

// What the stub `app` saw when the engine started it. The test reads it through
// the stub's exported function stub_app_record().
struct StubAppRecord {
    int starts = 0;
    engine::Messenger* messenger = nullptr;
    std::vector<std::string> arguments;
    std::string dataFolder;
    QWidget* root = nullptr;
};

using StubAppRecordFunction = StubAppRecord* (*)();
