/*
 * Pins down, for each view mode, its numeric value, its operation group, its debug string and its
 * English and Japanese names, and checks how modes relate to each other and to the sensor state. A
 * table drives the first test, and a scoped locale guard switches the process-wide locale around
 * each name check. The remaining tests call ViewModeExtension directly and do not depend on the
 * locale.
 */
#include <gtest/gtest.h>

#include "Page/Main/ViewModeExtension.h"
#include "i18n/LocaleSettings.h"

using namespace app;

namespace {

// Switches the shared LocaleSettings for one scope and puts the earlier locale back on
// destruction, so a failed expectation cannot leak a language into later tests.
class ViewModeLocale {
public:
    // The initialiser reads the current locale before the body replaces it; reading it afterwards
    // would save the new locale and restore nothing.
    explicit ViewModeLocale(AppLocale locale) : _previous(LocaleSettings::instance().currentLocale()) {
        LocaleSettings::instance().useLocale(locale);
    }
    ~ViewModeLocale() { LocaleSettings::instance().useLocale(_previous); }

private:
    AppLocale _previous;
};

}  // namespace

TEST(ViewMode, EachModeHasItsBitOperationAndNames) {
    const struct {
        ViewMode mode;
        // Each row holds its own power of two, doubling from 2 to 128, so no two modes share a
        // bit.
        int value;
        OperationMode operation;
        const char* english;
        const char* japanese;
        const char* diagnostic;
    } cases[] = {
        {ViewMode::monitor, 2, OperationMode::monitor, "Monitor", "モニタ", "ViewMode.monitor"},
        {ViewMode::areaEditor, 4, OperationMode::editor, "Area Edit", "エリア編集", "ViewMode.areaEditor"},
        {ViewMode::regionParameter, 8, OperationMode::editor, "Region Setting", "リージョン設定",
         "ViewMode.regionParameter"},
        {ViewMode::sensorParameter, 16, OperationMode::editor, "Sensor Setting", "センサ設定",
         "ViewMode.sensorParameter"},
        {ViewMode::ioSimulation, 32, OperationMode::monitor, "I/O Simulation", "I/Oシミュレーション",
         "ViewMode.ioSimulation"},
        {ViewMode::options, 64, OperationMode::option, "Option", "オプション", "ViewMode.options"},
        {ViewMode::refAreaEditor, 128, OperationMode::editor, "Reference Area Edit", "リファレンスエリア編集",
         "ViewMode.refAreaEditor"},
    };
    // Stops before the loop if a mode is added to kAllViewModes without a row here, which also
    // keeps the shared index within both arrays.
    ASSERT_EQ(std::size(cases), std::size(kAllViewModes));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.diagnostic);
        EXPECT_EQ(kAllViewModes[i], c.mode);  // declaration order
        EXPECT_EQ(ViewModeExtension::value(c.mode), c.value);
        EXPECT_EQ(ViewModeExtension::operation(c.mode), c.operation);
        EXPECT_EQ(ViewModeExtension::toString(c.mode), QString::fromUtf8(c.diagnostic));
        {
            // Lives only for this block, so the original locale is back before the Japanese guard
            // saves it.
            ViewModeLocale english(AppLocale::en);
            EXPECT_EQ(ViewModeExtension::name(c.mode), QString::fromUtf8(c.english));
        }
        {
            ViewModeLocale japanese(AppLocale::ja);
            EXPECT_EQ(ViewModeExtension::name(c.mode), QString::fromUtf8(c.japanese));
        }
    }
}

TEST(ViewMode, NoTwoModesContainEachOther) {
    for (ViewMode a : kAllViewModes) {
        // Covers each ordered pair, including a mode with itself, the one case where contains must
        // be true.
        for (ViewMode b : kAllViewModes) EXPECT_EQ(ViewModeExtension::contains(a, b), a == b);
    }
    EXPECT_TRUE(ViewModeExtension::isAreaEditor(ViewMode::areaEditor));
    EXPECT_FALSE(ViewModeExtension::isRefAreaEditor(ViewMode::areaEditor));
    EXPECT_TRUE(ViewModeExtension::isOption(ViewMode::options));
    EXPECT_TRUE(ViewModeExtension::isIOSimulation(ViewMode::ioSimulation));
}

TEST(ViewMode, OperationsExpectTheirSensorState) {
    EXPECT_EQ(ViewModeExtension::expectedState(OperationMode::monitor), qor::SensorState::protectionMode);
    EXPECT_EQ(ViewModeExtension::expectedState(OperationMode::editor), qor::SensorState::noProtectionMode);
    // The option operation demands no particular sensor state, which is expressed as an empty
    // optional and not as a third state.
    EXPECT_EQ(ViewModeExtension::expectedState(OperationMode::option), std::nullopt);
    EXPECT_EQ(ViewModeExtension::toString(OperationMode::option), QStringLiteral("OperationMode.option"));
}
