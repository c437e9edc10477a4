// Free regions (per-step ranges, as a taught area is) on the road a project takes from one sensor
// to the next: the real program (host window, data/app.so) in this process, the loopback
// emulator on the sensor port as a three-layer sensor that holds regions of every type and,
// beside them, free regions of several forms. The sensor is read by connecting and saved to a
// project; the sensor is emptied; the project is opened without it, the sensor connected, the
// project's areas kept and written. The sensor must then hold every free region exactly as it
// did, step for step, and the project saved again must hold the same areas.
#include <cmath>
#include <gtest/gtest.h>

#include <QFile>
#include <QCoroTask>

#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>

#include "DefaultSensor.h"
#include "HostWindow.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/SideMenuKey.h"
#include "Page/Keys/StatusLabelKey.h"
#include "Page/Main/RootPage.h"
#include "RegionText.h"
#include "SensorEmulator.h"
#include "SensorProfile.h"
#include "support/ShellTestSupport.h"
#include "support/walk/ProgramWalkFixture.h"

using namespace hostwalk;
using emulator::RegionText;

namespace {

constexpr int kSteps = 801;  // the emulated sensor's area: steps 0 to 800

using Slot = std::tuple<int, int, int>;  // area, layer, region

// A free region of the given far distance per step.
RegionText freeRegion(const std::function<int(int)>& far) {
    RegionText region;
    region.type = 'F';
    for (int k = 0; k < kSteps; ++k) region.ranges.emplace_back(0, far(k));
    return region;
}

// The free regions put beside the populated sensor's own (a 2500 mm band over steps 300 to
// 500 in area 0, layer 1), in slots it leaves empty.
const std::map<Slot, RegionText>& addedFreeRegions() {
    static const std::map<Slot, RegionText> regions = {
        // A square wave: 2000 and 2600 mm, ten steps each.
        {{0, 2, 2}, freeRegion([](int k) { return k >= 200 && k <= 600 ? ((k / 10) % 2 != 0 ? 2600 : 2000) : 0; })},
        // A small V near the sensor.
        {{0, 2, 3}, freeRegion([](int k) { return std::abs(k - 400) <= 40 ? 100 + 8 * std::abs(k - 400) : 0; })},
        // Teeth: 600 mm on every other ten steps, nothing between.
        {{1, 0, 2}, freeRegion([](int k) { return k >= 200 && k <= 600 && (k / 10) % 2 != 0 ? 600 : 0; })},
        // Every step, rising from 1 m to 9 m.
        {{1, 1, 2}, freeRegion([](int k) { return 1000 + 10 * k; })},
        // A ramp from 10 mm, where neighbouring steps share their outline points.
        {{1, 2, 1}, freeRegion([](int k) { return k >= 100 && k <= 400 ? 10 + (k - 100) / 4 : 0; })},
        // Eight ragged steps near the sensor: an outline of so few points that files read it as a polygon.
        {{1, 0, 3}, freeRegion([](int k) { return k >= 396 && k <= 403 ? 150 + 37 * (k % 3) : 0; })},
        // A sine from 2 m to 6 m over every step.
        {{1, 1, 3}, freeRegion([](int k) { return 4000 + static_cast<int>(std::lround(2000 * std::sin(k / 25.0))); })},
    };
    return regions;
}

// The free regions the emulator holds, as it encodes them.
std::map<Slot, std::string> heldFreeRegions(emulator::SensorEmulator& sensor) {
    std::map<Slot, std::string> held;
    for (const auto& [slot, text] : sensor.defaultSensor()->areas().store) {
        const auto region = RegionText::decode(text);
        if (region && region->type == 'F') held[slot] = region->encode();
    }
    return held;
}

// The steps at which two encoded free regions differ, for the failure message.
std::string stepDifferences(const std::string& got, const std::string& expected) {
    const auto a = RegionText::decode(got);
    const auto b = RegionText::decode(expected);
    if (!a || !b) return "unreadable";
    if (a->ranges.size() != b->ranges.size()) return std::to_string(a->ranges.size()) + " steps";
    std::string text;
    int count = 0;
    for (std::size_t k = 0; k < a->ranges.size(); ++k) {
        if (a->ranges[k] == b->ranges[k]) continue;
        if (count++ < 5) {
            text += " step " + std::to_string(k) + ": " + std::to_string(a->ranges[k].second) + " for " +
                    std::to_string(b->ranges[k].second) + ";";
        }
    }
    return std::to_string(count) + " steps differ:" + text;
}

QString areasSection(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<cannot read %1>").arg(path);
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("[Areas]"));
    const qsizetype to = text.indexOf(QLatin1Char('['), from + 1);
    return from < 0 ? QStringLiteral("<no areas>") : text.mid(from, to - from);
}

app::RootPage* rootPage() {
    QWidget* window = Screen::mainWindow();
    return window ? window->findChild<app::RootPage*>() : nullptr;
}

class FreeRegionRoadTest : public ProgramWalkFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramWalkFixture::SetUp());
        profile.model = emulator::SensorModelKind::krx62tbm;
        profile.layout = emulator::SensorProfile::Layout::threeLayer;
        profile.populated = true;
        sensor.installDefaultSensor(profile);
        auto& store = sensor.defaultSensor()->areas().store;
        for (const auto& [slot, region] : addedFreeRegions()) store[slot] = region.encode();
        shots = Shots(QStringLiteral("free-road-"));
    }

    emulator::SensorProfile profile;
};

TEST_F(FreeRegionRoadTest, SavedOpenedAndWrittenToAnEmptiedSensorItHoldsEveryFreeRegionStepForStep) {
    Walk walk(files.path());
    const app::InitialOperationKey operation;
    const app::SideMenuKey side;
    const QString first = walk.path(QStringLiteral("first.plom"));
    const QString second = walk.path(QStringLiteral("second.plom"));
    const std::map<Slot, std::string> original = heldFreeRegions(sensor);
    ASSERT_EQ(original.size(), addedFreeRegions().size() + 1);

    // Online, and a scan asked for since `scans` had been.
    const auto measuringAfter = [this](std::size_t scans) {
        return [this, scans] {
            return Screen::find(app::StatusLabelKey().online().value()) != nullptr &&
                   sensor.linesWithHeader("cGT").size() > scans;
        };
    };
    const auto saveAs = [&](QString path) -> QCoro::Task<bool> {
        if (!co_await press(walk, QStringLiteral("toolBar.file.saveAs"))) co_return false;
        if (!co_await walk.answerFileDialog(path)) co_return false;
        QStringList messages;
        if (!co_await answerUntil(walk, [&] { return QFile::exists(path) && !messages.isEmpty(); }, &messages)) {
            co_return false;
        }
        if (!messages.contains(QStringLiteral("Project is saved successfully."))) {
            walk.fail(QStringLiteral("not saved: ") + messages.join('/'));
            co_return false;
        }
        co_return true;
    };

    // Connected (the areas are read), then saved.
    const auto saveRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.connectSensor())) co_return;
        const std::size_t scans = sensor.linesWithHeader("cGT").size();
        if (!co_await connectTo(walk, QStringLiteral("127.0.0.1"), shots)) co_return;
        if (!co_await answerUntil(walk, measuringAfter(scans))) co_return;
        if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), shots, QStringLiteral("read"))) co_return;
        if (!co_await saveAs(first)) co_return;
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(saveRun), 0);
    ASSERT_FALSE(walk.failed());

    // The sensor emptied, as a new one out of its box.
    emulator::SensorProfile empty = profile;
    empty.populated = false;
    emulator::DefaultSensor::describe(sensor.model(), empty);
    // The same sensor, only emptied: it takes detached regions as before.
    sensor.model().setInformation("supports_detached", "0", "1");
    sensor.defaultSensor()->areas().store.clear();
    sensor.defaultSensor()->reference().layers.clear();

    // The project opened without a sensor, the sensor connected, the project kept (the second
    // button of the question whether to load the sensor's values) and written.
    std::map<Slot, std::string> written;
    QStringList writeMessages;
    const auto keep = [](const QString& lines) { return lines.contains(QStringLiteral("Following settings are changed.")) ? 1 : 0; };
    const auto writeRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.openProject())) co_return;
        if (!co_await walk.answerFileDialog(first)) co_return;
        if (!co_await answerUntil(walk, [] { return Screen::find(QStringLiteral("areaEditor")) != nullptr; })) co_return;
        app::RootPage* root = rootPage();
        if (!root || !app::shelltest::chooseMenuItem(*root, app::MenuBarWidget::Menu::communication,
                                                     QStringLiteral("menuBar.connection.connect"))) {
            co_return walk.fail(QStringLiteral("Communication > Connect is missing or disabled"));
        }
        const std::size_t scans = sensor.linesWithHeader("cGT").size();
        if (!co_await connectTo(walk, QStringLiteral("127.0.0.1"), shots)) co_return;
        if (!co_await answerUntil(walk, measuringAfter(scans), nullptr, keep)) co_return;
        if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), shots, QStringLiteral("kept"))) co_return;
        const std::size_t writes = sensor.linesWithHeader("cAW").size();
        if (!co_await press(walk, QStringLiteral("toolBar.sensor.writeAll"))) co_return;
        const auto done = [&] {
            app::RootPage* page = rootPage();
            if (!page || sensor.linesWithHeader("cAW").size() <= writes) return false;
            const app::RootPageNotifier& state = page->sharedState().rootPageNotifier();
            return !state.isWritingToSensor() && !writeMessages.isEmpty();
        };
        if (!co_await answerUntil(walk, done, &writeMessages, keep)) co_return;
        written = heldFreeRegions(sensor);
        if (!co_await saveAs(second)) co_return;
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(writeRun), 0);
    ASSERT_FALSE(walk.failed());
    EXPECT_EQ(writeMessages.join('/').toStdString(), "Successfully wrote the all settings.");

    for (const auto& [slot, text] : original) {
        const auto [area, layer, region] = slot;
        const auto it = written.find(slot);
        ASSERT_NE(it, written.end()) << "no free region in area " << area << " layer " << layer << " region " << region;
        EXPECT_TRUE(it->second == text) << "area " << area << " layer " << layer << " region " << region << ": "
                                        << stepDifferences(it->second, text);
    }
    EXPECT_EQ(areasSection(second).toStdString(), areasSection(first).toStdString());
}

}  // namespace
