// The three parameter pages (sensor, region and reference parameters) through the whole
// shell against the loopback sensor, for both models, with a sensor that holds values other
// than the defaults: after connecting, after Write all (every value taken; one refused), after
// Read all and after opening a project each page shows what the sensor (or the file) holds,
// edited and error marks only where an edit is pending or the sensor refused it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DefaultSensor.h"
#include "File/Plom/GetPlom.h"
#include "Hardware/HardwareAccessor.h"
#include "Messenger.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/ReferenceMode/GetReferenceParameterStateCommand.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "Page/Main/RootPage.h"
#include "Page/Model/PluginFactory.h"
#include "SensorEmulator.h"
#include "SettingItem/SettingItemWidget.h"
#include "app/Translations.h"
#include "i18n/LocaleSettings.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

using emulator::SensorModelKind;

std::string hexText(std::int64_t value, int width) {
    std::string text = QString::number(value, 16).toUpper().toStdString();
    while (static_cast<int>(text.size()) < width) text.insert(text.begin(), '0');
    return text;
}

std::int64_t hexValue(const std::string& text) { return std::stoll(text, nullptr, 16); }

// Another value of a two-valued parameter.
qor::ParameterValue otherThan(const qor::ParameterValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return qor::ParameterValue{!*flag};
    const std::int64_t* number = std::get_if<std::int64_t>(&value);
    return qor::ParameterValue{std::int64_t{number && *number == 0 ? 1 : 0}};
}

// A value as a project file's settings line holds it: numbers in decimal.
std::string fileText(const qor::ParameterValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "1" : "0";
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    return "";
}

// A block of fixed lines for a project file.
class RoundTripLines : public qor::ISerializable {
public:
    explicit RoundTripLines(std::string text) : _text(std::move(text)) {}
    std::string serialize(std::string_view) const override { return _text; }

private:
    std::string _text;
};

const std::vector<std::string> kRegionItems = {"on_delay", "off_delay", "hysteresis", "minimum_detect_size"};

// A region parameter value of the emulated sensor that differs per area, region and item.
std::int64_t heldRegionValue(int area, int region, const std::string& name) {
    if (name == "on_delay") return 10 + area * 5 + region;
    if (name == "off_delay") return 20 + region;
    if (name == "hysteresis") return (area + region) % 3;
    return 40 + area * 10 + region;
}

// The sensor holds values other than the defaults in every parameter set.
void holdNonDefaultValues(emulator::SensorEmulator& sensor) {
    emulator::EmulatorModel& model = sensor.model();
    const std::map<std::string, std::string> held = {
        {"rain_filter_n", "2"},            // Low, not Off
        {"echo_select", "0"},              // Last, not First
        {"scanmedian_filter_value", "3"},  // Low, not Normal
        {"irg_filter_on", "1"},
        {"invert_outputs", "1"},
    };
    for (const auto& [name, value] : held) emulator::EmulatorModel::find(model.sensorParameters, name)->value = value;
    for (int area = 0; area < 2; ++area) {
        for (int region = 0; region < 5; ++region) {
            for (const auto& definition : model.regionParameters) {
                const int width = std::stoi(definition.width, nullptr, 16);
                model.regionValues[{area, region, definition.name}] =
                    hexText(heldRegionValue(area, region, definition.name), width);
            }
        }
    }
    emulator::EmulatorModel::find(model.referenceParameters, "tolerance")->value = "00C8";  // 200
    emulator::EmulatorModel::find(model.referenceParameters, "on_delay")->value = "005";
}

// The sensor refuses the writes of one parameter.
void parameterPagesRoundTripRefuseSensorParameter(emulator::SensorEmulator& sensor, const std::string& refused) {
    shelltest::refuseSensorParameterWrites(sensor, refused);
}

class ParameterPagesRoundTripTest : public shelltest::SensorWindowFixture,
                                    public ::testing::WithParamInterface<SensorModelKind> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        sensor.installDefaultSensor(GetParam());
        holdNonDefaultValues(sensor);

        openWindow({.messenger = &messenger});
    }

    // Lets what follows a step (the status the measurement start reads back, the sensor's
    // answers still on their way) arrive.
    void settle() {
        shelltest::runUntil([] { return false; }, 500);
    }
    ParameterPageNotifier& sensorPage() { return root().editState().parameterPage(); }
    RegionParameterPageNotifier& regionPage() { return root().editState().regionPage(); }
    ReferencePageNotifier& referencePage() { return root().editState().referencePage(); }
    bool choose(const QString& item) {
        return shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::communication, item);
    }

    void connect() {
        ASSERT_NO_FATAL_FAILURE(connectByMenu());
        settle();
    }

    // The visible message dialog, also when a progress dialog stands over it.
    QDialog* message(int timeoutMs = shelltest::kPatienceMs) { return shelltest::waitForMessageDialog(timeoutMs); }

    // Runs Write all and closes its closing message, which must read `expected`.
    void writeAll(const QString& expected) {
        ASSERT_TRUE(choose(QStringLiteral("menuBar.connection.writeAll")));
        QDialog* told = message();
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(shelltest::messageLines(told), expected);
        told->findChildren<QPushButton*>().front()->click();
        ASSERT_TRUE(shelltest::waitForNoDialog());
        ASSERT_TRUE(shelltest::runUntil([&] { return !root().sharedState().rootPageNotifier().isWritingToSensor(); }));
        settle();
    }

    // The value the program reads from the sensor's text of a sensor parameter.
    qor::ParameterValue sensorValue(const std::string& name) {
        const auto definition = root().sensorState().sensorParameterNotifier().getDefinition(name);
        const auto* held = emulator::EmulatorModel::find(sensor.model().sensorParameters, name);
        EXPECT_TRUE(definition && held) << name;
        if (!definition || !held) return qor::ParameterValue{std::int64_t{-1}};
        return definition->getValue(held->value).value_or(qor::ParameterValue{std::int64_t{-1}});
    }

    // Every row of the sensor-parameter page shows the sensor's value, unedited and without
    // error mark, except the rows named in `pending`: they show the user's value beside the
    // sensor's, and carry the error mark when the name is in `refused`.
    void expectSensorPageHolds(const std::string& when, const std::map<std::string, qor::ParameterValue>& pending = {},
                               const std::set<std::string>& refused = {}) {
        SCOPED_TRACE(when);
        const auto names = sensorPage().keys();
        EXPECT_EQ(names.size(), sensor.model().sensorParameters.size());
        for (const auto& held : sensor.model().sensorParameters) {
            const ParameterRecord* record = sensorPage().record(held.name);
            ASSERT_NE(record, nullptr) << held.name;
            const qor::ParameterValue value = sensorValue(held.name);
            EXPECT_EQ(record->original(), std::optional(value)) << held.name << " has no sensor value";
            const auto edit = pending.find(held.name);
            EXPECT_EQ(record->edit(), std::optional(edit == pending.end() ? value : edit->second)) << held.name;
            EXPECT_EQ(record->isError(), refused.count(held.name) == 1) << held.name;
            const EditStatus status = refused.count(held.name) ? EditStatus::error
                                      : edit != pending.end()  ? EditStatus::edited
                                                               : EditStatus::normal;
            EXPECT_EQ(record->editStatus(), status) << held.name;
            expectRowShows(held.name, record->edit(), status);
        }
    }

    // The row of a whole-number parameter on the page on screen shows that value and mark.
    void expectRowShows(const std::string& name, const std::optional<qor::ParameterValue>& value, EditStatus status) {
        QWidget* page = root().contentView().currentPage();
        ASSERT_NE(page, nullptr);
        auto* row = page->findChild<inputs::SettingItemWidget*>(QString::fromStdString(name));
        ASSERT_NE(row, nullptr) << name;
        const auto logic = std::dynamic_pointer_cast<inputs::BaseInputLogic<inputs::SettingInt>>(row->logic());
        if (!logic || !value) return;
        std::optional<std::int64_t> number;
        if (const bool* flag = std::get_if<bool>(&*value)) number = *flag ? 1 : 0;
        if (const std::int64_t* n = std::get_if<std::int64_t>(&*value)) number = *n;
        if (!number) return;
        EXPECT_EQ(static_cast<std::int64_t>(logic->currentValue()), *number) << name << " on screen";
        const inputs::InputStatus shown = status == EditStatus::error    ? inputs::InputStatus::error
                                          : status == EditStatus::edited ? inputs::InputStatus::edited
                                                                         : inputs::InputStatus::normal;
        EXPECT_EQ(row->status()->value(), shown) << name << " on screen";
    }

    // Every region of every area shows the sensor's values, unedited and without error mark.
    void expectRegionPageHolds(const std::string& when) {
        SCOPED_TRACE(when);
        const int areas = std::stoi(sensor.model().informationValue("max_areas").value_or("0"));
        const int regions = static_cast<int>(hexValue(sensor.model().informationValue("max_regions").value_or("0")));
        ASSERT_EQ(regionPage().areaCount(), areas);
        for (int area = 0; area < areas; ++area) {
            ASSERT_EQ(regionPage().regionCount(area), regions);
            for (int region = 0; region < regions; ++region) {
                const EditRegionParameterRecord* record = regionPage().region(area, region);
                ASSERT_NE(record, nullptr);
                EXPECT_FALSE(record->hasError) << area << "/" << region;
                for (const auto& name : kRegionItems) {
                    const EditRegionParamRecord* value = (*record)[name];
                    ASSERT_NE(value, nullptr) << area << "/" << region << " " << name;
                    const std::int64_t held = hexValue(sensor.model().regionValue(area, region, name));
                    EXPECT_EQ(value->original, std::optional(held)) << area << "/" << region << " " << name;
                    EXPECT_EQ(value->edit, std::optional(held)) << area << "/" << region << " " << name;
                }
            }
        }
        EXPECT_FALSE(regionPage().isDirty());
    }

    // Every reference parameter shows the sensor's value, unedited and without error mark.
    void expectReferencePageHolds(const std::string& when) {
        SCOPED_TRACE(when);
        for (const auto& held : sensor.model().referenceParameters) {
            const std::int64_t value = hexValue(held.value);
            EXPECT_EQ(referencePage().parameter(EditableObjectType::original, held.name), std::optional<int>(value))
                << held.name;
            EXPECT_EQ(referencePage().parameter(EditableObjectType::edit, held.name), std::optional<int>(value))
                << held.name;
        }
        EXPECT_FALSE(referencePage().isDirty(GetReferenceParameterStateCommand(std::nullopt)));
    }

    void show(ViewMode mode) {
        ASSERT_NO_FATAL_FAILURE(switchTo(mode));
        settle();
    }

    // Each page as the user sees it: its view mode shown, then its state compared.
    void expectPagesHoldSensor(const std::string& when) {
        show(ViewMode::sensorParameter);
        expectSensorPageHolds(when);
        EXPECT_FALSE(sensorPage().isDirty()) << when;
        show(ViewMode::regionParameter);
        expectRegionPageHolds(when);
        show(ViewMode::refAreaEditor);
        expectReferencePageHolds(when);
    }

    engine::Messenger messenger;
    TempFolderHost host{messenger};
    HardwareAccessor hardware{&messenger};
};

std::string modelLabel(const ::testing::TestParamInfo<SensorModelKind>& info) {
    return info.param == SensorModelKind::krx62tbm ? "KRX62TBM" : "KRX62TBN";
}

INSTANTIATE_TEST_SUITE_P(Models, ParameterPagesRoundTripTest,
                         ::testing::Values(SensorModelKind::krx62tbm, SensorModelKind::krx62tbn), modelLabel);

}  // namespace

TEST_P(ParameterPagesRoundTripTest, ConnectingShowsWhatTheSensorHolds) {
    connect();
    expectPagesHoldSensor("after connecting");
    // The reference page has its tolerance, so a vertex can be added.
    EXPECT_EQ(referencePage().parameter(EditableObjectType::edit, "tolerance"), std::optional<int>(200));
}

// Write all with every value taken: each page shows the written values, unedited; the
// region whose one item was changed is written whole.
TEST_P(ParameterPagesRoundTripTest, WriteAllLeavesThePagesOnTheWrittenValues) {
    connect();
    show(ViewMode::sensorParameter);
    const auto& texts = Translations::current().message().writeToSensor();
    sensorPage().updateEditValue("rain_filter_n", qor::ParameterValue{std::int64_t{3}});
    sensorPage().updateEditValue("echo_select", otherThan(sensorValue("echo_select")));
    regionPage().updateEditValue(0, 0, "on_delay", 4);
    referencePage().updateEditParameter("tolerance", 250);
    ASSERT_TRUE(sensorPage().isEdited());
    ASSERT_TRUE(referencePage().isEdited());
    ASSERT_TRUE(regionPage().isRegionEdited(0, 0));
    sensor.clearReceivedLines();

    writeAll(texts.success());

    EXPECT_EQ(emulator::EmulatorModel::find(sensor.model().sensorParameters, "rain_filter_n")->value, "3");
    EXPECT_EQ(sensor.model().regionValue(0, 0, "on_delay"), "004");
    EXPECT_EQ(emulator::EmulatorModel::find(sensor.model().referenceParameters, "tolerance")->value, "00FA");
    const auto regionWrites = sensor.linesWithHeader("cHW");
    ASSERT_EQ(regionWrites.size(), 1u);
    for (const auto& name : kRegionItems) {
        EXPECT_NE(regionWrites.front().body.find(name + "="), std::string::npos)
            << name << " missing in " << regionWrites.front().body;
    }
    expectPagesHoldSensor("after Write all");
}

// Write all that the sensor refuses for one parameter: that row keeps the user's value with
// the error mark, the other written row shows its written value.
TEST_P(ParameterPagesRoundTripTest, RefusedParameterKeepsTheUsersValueAndItsErrorMark) {
    connect();
    show(ViewMode::sensorParameter);
    parameterPagesRoundTripRefuseSensorParameter(sensor, "echo_select");
    const qor::ParameterValue before = sensorValue("echo_select");
    const qor::ParameterValue wanted = otherThan(before);
    sensorPage().updateEditValue("rain_filter_n", qor::ParameterValue{std::int64_t{3}});
    sensorPage().updateEditValue("echo_select", wanted);

    ASSERT_TRUE(choose(QStringLiteral("menuBar.connection.writeAll")));
    QDialog* told = message();
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(shelltest::messageLines(told).contains(QStringLiteral("- ") + sensorPage().getPageName()))
        << shelltest::messageLines(told).toStdString();
    told->findChildren<QPushButton*>().front()->click();
    ASSERT_TRUE(shelltest::waitForNoDialog());
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().sharedState().rootPageNotifier().isWritingToSensor(); }));
    settle();

    EXPECT_EQ(emulator::EmulatorModel::find(sensor.model().sensorParameters, "rain_filter_n")->value, "3");
    EXPECT_TRUE(sensorValue("echo_select") == before);
    expectSensorPageHolds("after a refused Write all", {{"echo_select", wanted}}, {"echo_select"});
    expectRegionPageHolds("after a refused Write all");
    expectReferencePageHolds("after a refused Write all");
}

// Read all after the sensor's values changed behind the program's back.
TEST_P(ParameterPagesRoundTripTest, ReadAllShowsTheSensorsNewValues) {
    connect();
    emulator::EmulatorModel& model = sensor.model();
    emulator::EmulatorModel::find(model.sensorParameters, "rain_filter_n")->value = "3";
    model.regionValues[{1, 2, "on_delay"}] = "01E";
    emulator::EmulatorModel::find(model.referenceParameters, "tolerance")->value = "012C";

    show(ViewMode::sensorParameter);
    ASSERT_TRUE(choose(QStringLiteral("menuBar.connection.readAll")));
    ASSERT_TRUE(shelltest::runUntil([&] { return root().sharedState().rootPageNotifier().isReadingFromSensor(); }));
    ASSERT_TRUE(
        shelltest::runUntil([&] { return !root().sharedState().rootPageNotifier().isReadingFromSensor(); }));
    ASSERT_TRUE(shelltest::waitForNoDialog());
    settle();
    expectPagesHoldSensor("after Read all");
    EXPECT_EQ(regionPage().editValue(1, 2, "on_delay"), std::optional<std::int64_t>(30));
    EXPECT_EQ(referencePage().parameter(EditableObjectType::edit, "tolerance"), std::optional<int>(300));
}

// A second sensor of the same model with more areas: the region parameter page takes its
// shape and shows every area's values.
TEST_P(ParameterPagesRoundTripTest, ASecondSensorOfTheSameModelWithMoreAreasShowsThemAll) {
    connect();
    expectPagesHoldSensor("after the first connection");
    ASSERT_TRUE(choose(QStringLiteral("menuBar.connection.disconnect")));
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().sensorState().connectingNotifier().value(); },
                                    shelltest::kConnectPatienceMs));
    ASSERT_TRUE(shelltest::waitForNoDialog());
    sensor.model().setInformation("max_areas", "1", "3");
    sensor.model().regionValues[{2, 4, "off_delay"}] = "02A";
    connect();
    expectPagesHoldSensor("after connecting to the second sensor");
    EXPECT_EQ(regionPage().editValue(2, 4, "off_delay"), std::optional<std::int64_t>(42));
}

// A project opened without a sensor: each page shows the file's values as its unedited ones.
TEST_P(ParameterPagesRoundTripTest, OpenedProjectShowsTheFilesValues) {
    const std::string modelName = emulator::DefaultSensor::modelName(GetParam());
    const auto plugin = PluginFactory::make(std::string_view(modelName));
    ASSERT_NE(plugin, nullptr);
    // Two areas of three layers with five regions each; the region parameters of a
    // multi-layer sensor are those of the first layer's lines.
    std::string areas;
    for (int area = 0; area < 2; ++area) {
        for (int layer = 0; layer < 3; ++layer) {
            areas += "Area=" + std::to_string(area) + "\nLayer=" + std::to_string(layer) + "\n";
            for (int region = 0; region < 5; ++region) {
                areas += "Type=3:Id=" + std::to_string(region) +
                         ":OnDelay=" + std::to_string(heldRegionValue(area, region, "on_delay")) +
                         ":OffDelay=" + std::to_string(heldRegionValue(area, region, "off_delay")) +
                         ":Hysteresis=" + std::to_string(heldRegionValue(area, region, "hysteresis")) +
                         ":MinDetectSize=" + std::to_string(heldRegionValue(area, region, "minimum_detect_size")) +
                         ":Shift=0,0:Points=0,0|100,0|100,100\n";
            }
            areas += "\n";
        }
    }
    // Every sensor parameter the emulated sensor holds, in its own order.
    std::string settingLines;
    for (const auto& held : sensor.model().sensorParameters) {
        std::optional<qor::ParameterValue> value;
        for (const auto& definition : *plugin->params()) {
            if (definition.name == held.name) value = definition.getValue(held.value);
        }
        ASSERT_TRUE(value) << held.name;
        settingLines += held.name + "=" + fileText(*value) + "\n";
    }
    const RoundTripLines settings(settingLines);
    const RoundTripLines areaLines(areas);
    const RoundTripLines reference("tolerance=200\non_delay=5\noff_delay=0\nminimum_detect_size=30\n");
    const qor::VntInformation information(plugin->information().records());
    const qor::GetPlom::Sections sections{{qor::PlomTags::settings, &settings},
                                          {qor::PlomTags::areas, &areaLines},
                                          {qor::PlomTags::referenceArea, &reference}};
    const QString text =
        QString::fromStdString(qor::GetPlom::contents("Korvane Ostrel", "1.0", "1", false, information, sections));
    host.dialogAnswer = host.path(QStringLiteral("held.plom"));
    ASSERT_TRUE(QCoro::waitFor(hardware.write(*host.dialogAnswer, text)));

    show(ViewMode::areaEditor);
    ASSERT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::file, QStringLiteral("menuBar.file.open")));
    ASSERT_TRUE(
        shelltest::runUntil([&] { return root().editState().plomNotifier().plomFileName() == "held.plom"; }));
    ASSERT_TRUE(shelltest::waitForNoDialog());
    settle();
    // The emulator is not connected: it only holds the same values for the comparison.
    expectPagesHoldSensor("after opening a project");
}
