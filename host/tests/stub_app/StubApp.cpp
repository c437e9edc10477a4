// A stand-in for `app`: the engine loads it from the data folder like the real
// one. It records what it was handed and gives a plain root widget, or none when
// its arguments contain "--no-root"; the test plays the rest of `app` over the
// messenger it recorded.
#include <QWidget>

#include <algorithm>

#include "AppEntry.h"
#include "stub_app/StubAppRecord.h"

namespace {
StubAppRecord gRecord;
}

extern "C" __attribute__((visibility("default"))) StubAppRecord* stub_app_record() {
    return &gRecord;
}

extern "C" __attribute__((visibility("default"))) QWidget* korvane_app_main(const engine::AppStartContext* context) {
    ++gRecord.starts;
    gRecord.messenger = context->messenger;
    gRecord.arguments = context->arguments;
    gRecord.dataFolder = context->dataFolder;
    if (std::find(context->arguments.begin(), context->arguments.end(), "--no-root") != context->arguments.end()) {
        gRecord.root = nullptr;
        return nullptr;
    }
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("stubRoot"));
    gRecord.root = root;
    return root;
}
