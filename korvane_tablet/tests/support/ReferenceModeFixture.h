#pragma once

// A reference page wired as the root page wires it, over the sensor service of
// ServiceFixture: history and copy hosts, the sensor-side feed, a model plug-in
// with the four reference parameters, and a small emulated geometry (steps 0 to
// 20 of 80, front step 10) with reference support. Header only.
#include <memory>
#include <stdexcept>
#include <string>

#include "Page/Main/ContentView/FeatureChannels/CopyChannelHost.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceSensorFeed.h"
#include "Page/Model/PluginFactory.h"
#include "support/ServiceFixture.h"

namespace app::test {

struct ReferenceModeFixture : ServiceFixture {
    static constexpr int kSteps = 21;

    void configureSensor() override {
        auto& model = sensor.model();
        model.setInformation("supports_reference_area", "0", "1");
        model.setInformation("num_steps", "1", "80");
        model.setInformation("front_step", "1", "10");
        model.setInformation("last_step", "1", "20");
        model.referenceParameters = {
            {"tolerance", "1", "04", "U", "100"},
            {"on_delay", "1", "04", "U", "0"},
            {"off_delay", "1", "04", "U", "0"},
            {"minimum_detect_size", "1", "04", "U", "0"},
        };
        reference->stepCount = kSteps;
    }

    void SetUp() override {
        ServiceFixture::SetUp();
        if (HasFatalFailure()) return;
        plugin = PluginFactory::make("KRX-62TBN");
        ReferenceModeEnvironment environment;
        environment.service = service.get();
        environment.sensorModel = [this] { return plugin.get(); };
        environment.isWritingToSensor = [this] { return writingAll; };
        environment.editDiscardFlag = [this] { return discardFlag; };
        environment.setEditDiscardFlag = [this](bool value) {
            if (value && discardFlagFails) throw std::runtime_error("the edits could not be put aside");
            discardFlag = value;
            discardFlagHistory.push_back(value);
        };
        environment.isPausing = [this] { return pausing; };
        environment.repaintPreviews = [this] { ++previewRepaints; };
        page = std::make_unique<ReferencePageNotifier>(environment);
        page->connectHost(history);
        page->connectHost(clipboard);
        service->connectClient(*page);
        feed = std::make_unique<ReferenceSensorFeed>(*page, *service, [this] { return discardFlag; });
        page->setParamModels(plugin->referenceSettings());
        ASSERT_EQ(QCoro::waitFor(service->loadReferenceParameterList()), qor::ComStatus::success);
        page->initialize(1);
        page->resize(1, kSteps);
        for (const auto& name : page->keys()) {
            const auto value = page->parameter(EditableObjectType::def, name);
            page->setParameter({name, value ? std::optional<std::int64_t>(*value) : std::nullopt}, true);
        }
        sensor.clearReceivedLines();
        answerer->progresses.clear();
    }

    void TearDown() override {
        feed.reset();
        page.reset();
        ServiceFixture::TearDown();
    }

    // A layer of kSteps steps with vertices at the given steps (distance 1000 each) and the steps
    // between consecutive vertices filled at 1000 in state none.
    static qor::ReferenceLayerRecord layerWith(int id, std::vector<int> vertices, int distance = 1000) {
        auto layer = qor::ReferenceLayerRecord::empty(id, kSteps);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            layer.setRange(vertices[i], {qor::ReferenceVertexState::edit, distance, distance - 100, distance + 100});
            if (i + 1 < vertices.size()) {
                for (int s = vertices[i] + 1; s < vertices[i + 1]; ++s) {
                    layer.setRange(s, {qor::ReferenceVertexState::none, distance, distance - 100, distance + 100});
                }
            }
        }
        return layer;
    }

    std::unique_ptr<SensorModelBase> plugin;
    HistoryChannelHost<ReferenceHistoryObject> history;
    CopyChannelHost<qor::ReferenceLayerRecord> clipboard;
    std::unique_ptr<ReferencePageNotifier> page;
    std::unique_ptr<ReferenceSensorFeed> feed;
    bool writingAll = false;
    bool discardFlag = false;
    // Raising the discard flag fails unexpectedly while this is set.
    bool discardFlagFails = false;
    bool pausing = true;
    int previewRepaints = 0;
    std::vector<bool> discardFlagHistory;
};

}  // namespace app::test
