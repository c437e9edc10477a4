/*
 * Drives the simulation page against the emulated sensor and checks the commands that reach it,
 * the shown bits and the stored settings. Clicks change a SimulationPageNotifier that the fixture
 * owns, Apply turns it into an SM command, and the sensor's log is compared with the expected body
 * and order. As the settings live outside the page, a test can destroy the page and show it again.
 * showPage has to come before the helpers that look up widgets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "Page/Main/ContentView/MonitorMode/BorderedNumberIcon.h"
#include "Page/Main/ContentView/MonitorMode/DetectOutputWidget.h"
#include "Page/Main/ContentView/SimulationMode/BitIconButton.h"
#include "Page/Main/ContentView/SimulationMode/CheckSimulationContainer.h"
#include "Page/Main/ContentView/SimulationMode/IOSimulationContainer.h"
#include "Page/Main/ContentView/SimulationMode/IOSimulationWidget.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPage.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageKey.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageLogic.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageNotifier.h"
#include "SettingItem/SettingNumeric.h"
#include "i18n/LocaleSettings.h"
#include "support/OptionTestHelpers.h"
#include "support/ServiceFixture.h"

namespace app::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opaque colours in the form 0xAARRGGBB. bitColour returns rgba(), which includes the alpha byte,
// so the leading FF is part of the comparison.
constexpr QRgb kSimulationPageGrey = 0xFF9E9E9E;
constexpr QRgb kSimulationPageGreen = 0xFF81C784;
constexpr QRgb kSimulationPageYellow = 0xFFFFFF00;
constexpr QRgb kSimulationPageRed = 0xFFFF5252;

struct SimulationPageFixture : ServiceFixture {
    // The locale is fixed to English because a test compares an alert text word for word. The base
    // setup runs before environment takes the raw pointer out of service.
    void SetUp() override {
        LocaleSettings::instance().useLocale(AppLocale::en);
        ServiceFixture::SetUp();
        environment.service = service.get();
        environment.pausing = WatchedFlag::of(pausing);
        environment.simulation = &state;
    }

    // Destroys the page while the service it was given through environment still exists.
    void TearDown() override {
        page.reset();
        ServiceFixture::TearDown();
    }

    SimulationPage& showPage() {
        page = std::make_unique<SimulationPage>(environment, nullptr, screen.get());
        page->resize(1280, 600);
        page->show();
        return *page;
    }

    template <class T>
    T* find(const QString& name) const {
        return page->findChild<T*>(name);
    }
    // Looks for QAbstractButton, so it serves check boxes and bit buttons alike. A disabled button
    // ignores click(); a missing one fails the test but returns only from this helper.
    void click(const QString& name) const {
        auto* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }
    inputs::SettingNumeric* outputsNumeric() const { return page->panel()->outputs()->numeric(); }
    QRgb bitColour(const QString& name) const { return find<BitIconButton>(name)->icon()->fillColor().rgba(); }

    // Presses Apply and waits until the request has run to its end.
    void apply() {
        // Counted before the click, so that IN and GT lines from earlier requests can't satisfy
        // the waits below.
        const auto before = sensor.linesWithHeader("IN").size();
        const auto started = sensor.linesWithHeader("GT").size();
        click(SimulationPageKey::apply());
        // The IN line alone is too early: the sensor has logged it, but the request may still be
        // handling the answer. isApplying turning false marks its end.
        ASSERT_TRUE(waitUntil([&] { return sensor.linesWithHeader("IN").size() > before && !state.isApplying(); }));
        // Unless paused, the measurement is started again after the request.
        if (!pausing.value()) {
            ASSERT_TRUE(waitUntil([&] { return sensor.linesWithHeader("GT").size() > started; }));
        }
        settle(30);
    }

    std::vector<std::string> simulationBodies() const { return bodies("SM"); }
    // Keeps just the four headers a request is made of, in log order, so other traffic doesn't
    // disturb the exact comparisons.
    std::vector<std::string> measurementHeaders() const {
        std::vector<std::string> list;
        for (const auto& h : headers()) {
            if (h == "ST" || h == "SM" || h == "IN" || h == "GT") list.push_back(h);
        }
        return list;
    }

    qor::ObservableValue<bool> pausing{false};
    SimulationPageNotifier state;
    MonitorPageEnvironment environment;
    std::unique_ptr<SimulationPage> page;
};

TEST_F(SimulationPageFixture, ApplyWithTheDefaultsStopsSendsReloadsAndRestarts) {
    showPage();
    // Five inputs and three outputs: bits 5..1 and 3..1, ranges 0..31 and 0..7.
    auto* inputs = page->panel()->inputs();
    auto* outputs = page->panel()->outputs();
    EXPECT_EQ(inputs->shownBitCount(), 5);
    EXPECT_EQ(inputs->maximum(), 31);
    EXPECT_EQ(outputs->shownBitCount(), 3);
    EXPECT_EQ(outputs->maximum(), 7);
    std::vector<int> order;
    for (auto* button : outputs->bitButtons()) order.push_back(button->bit());
    EXPECT_THAT(order, ElementsAre(3, 2, 1));
    EXPECT_FALSE(page->detectOutput()->isHidden());

    // A second press while the first request runs is refused.
    click(SimulationPageKey::apply());
    apply();
    // A single SM line shows that the press inside apply() was refused. The body reads 1, 00, 1,
    // 0000, 0: inputs on with value 0, outputs on with value 0, fault off.
    ASSERT_THAT(simulationBodies(), ElementsAre("100100000"));
    const auto line = sensor.linesWithHeader("SM").front();
    EXPECT_TRUE(line.checksumOk);
    EXPECT_EQ(line.line.rfind("#SM100100000", 0), 0u);
    // The second ST belongs to the restart, which stops once more before GT.
    EXPECT_THAT(measurementHeaders(), ElementsAre("ST", "SM", "IN", "ST", "GT"));
    EXPECT_THAT(answerer->alerts, IsEmpty());
}

struct SimulationWithAuxiliary : SimulationPageFixture {
    void configureSensor() override {
        sensor.model().setInformation("auxiliary_outputs", "5", "Reference;AUX1");
        sensor.model().setInformation("supports_aux_outputs_in_sim", "0", "1");
    }
};

TEST_F(SimulationWithAuxiliary, BitsPressedOnThePageAreSentWhilePausedWithoutStopOrRestart) {
    pausing.set(true);
    showPage();
    click(SimulationPageKey::inputCheck());  // inputs not simulated
    click(SimulationPageKey::outputBit(1));
    click(SimulationPageKey::outputBit(3));
    click(SimulationPageKey::outputBit(16));  // the first auxiliary output, "Reference"
    EXPECT_FALSE(state.isInputSimulationChecked());
    // Bits 1 and 3 weigh 1 and 4, giving 5; bit 16 weighs 1 << 15, which is 0x8000 and is kept in
    // a value of its own.
    EXPECT_EQ(state.outputValue(), 5);
    EXPECT_EQ(state.auxOutputValue(), 0x8000);
    EXPECT_EQ(bitColour(SimulationPageKey::outputBit(1)), kSimulationPageYellow);
    EXPECT_EQ(bitColour(SimulationPageKey::outputBit(2)), kSimulationPageGrey);
    EXPECT_EQ(bitColour(SimulationPageKey::outputBit(3)), kSimulationPageRed);
    EXPECT_EQ(bitColour(SimulationPageKey::outputBit(16)), kSimulationPageGreen);
    EXPECT_FALSE(find<QAbstractButton>(SimulationPageKey::inputBit(1))->isEnabled());

    apply();
    // Reads 0, 00, 1, 8005, 0: inputs off, outputs on with 0x0005 and 0x8000 combined into four
    // hexadecimal digits, fault off.
    EXPECT_THAT(simulationBodies(), ElementsAre("000180050"));
    EXPECT_THAT(measurementHeaders(), ElementsAre("SM", "IN"));

    // The numeric field replaces the output value; the auxiliary bits stay.
    outputsNumeric()->upDown()->step(inputs::SettingNumericUpDown::NumericAction::up, true);
    EXPECT_EQ(state.outputValue(), 6);
    EXPECT_EQ(state.auxOutputValue(), 0x8000);
    outputsNumeric()->upDown()->step(inputs::SettingNumericUpDown::NumericAction::down, true);

    // Output 2 toggles on and off again; unchecking the outputs greys and disables them all.
    click(SimulationPageKey::outputBit(2));
    EXPECT_EQ(state.outputValue(), 7);
    click(SimulationPageKey::outputBit(2));
    EXPECT_EQ(state.outputValue(), 5);
    click(SimulationPageKey::outputCheck());
    for (int bit : {1, 3, 16}) {
        EXPECT_EQ(bitColour(SimulationPageKey::outputBit(bit)), kSimulationPageGrey) << bit;
        EXPECT_FALSE(find<QAbstractButton>(SimulationPageKey::outputBit(bit))->isEnabled()) << bit;
    }
}

struct SimulationWithManyOutputs : SimulationPageFixture {
    void configureSensor() override {
        // Outputs and auxiliary outputs share 16 bits. The four auxiliary names take bits 16 down
        // to 13, so 12 of the 14 outputs are shown and the maximum is 2^12 - 1 = 4095.
        sensor.model().setInformation("max_outputs", "1", "14");
        sensor.model().setInformation("auxiliary_outputs", "5", "Reference;A;B;C");
        sensor.model().setInformation("supports_aux_outputs_in_sim", "0", "1");
    }
};

TEST_F(SimulationWithManyOutputs, AuxiliaryBitsNeverMixWithOutputBits) {
    showPage();
    auto* outputs = page->panel()->outputs();
    EXPECT_EQ(outputs->shownBitCount(), 12);
    EXPECT_EQ(outputs->maximum(), 4095);
    // Bit 13 is the fourth auxiliary output ("C"): the shown output count decides,
    // not the sensor's full maximum of 14.
    click(SimulationPageKey::outputBit(13));
    EXPECT_EQ(state.auxOutputValue(), 0x1000);
    EXPECT_EQ(state.outputValue(), 0);
    click(SimulationPageKey::outputBit(13));

    // A value left from an earlier sensor that shares a bit with the auxiliary value
    // is combined bit by bit; a sum would carry into a fifth hexadecimal digit.
    state.setOutputValue(0x8001);
    state.setAuxOutputValue(0x8000);
    click(SimulationPageKey::inputCheck());
    apply();
    // 0x8001 | 0x8000 stays 0x8001, where a sum would be 0x10001.
    EXPECT_THAT(simulationBodies(), ElementsAre("00018001" "0"));
}

// Tab goes through the page's checks, fields and bits; a scroll area that holds them is no stop
// of its own unless it shows that it has the keyboard.
TEST_F(SimulationPageFixture, EveryScrollAreaThatTakesTheKeyboardShowsIt) {
    showPage();
    settle(20);
    EXPECT_EQ(app::test::scrollStopsWithoutMark(page->window()).join(QStringLiteral(", ")).toStdString(), "");
}

TEST(SimulationPageLogic, RequestAndRanges) {
    SimulationPageNotifier state;
    state.setOutputValue(5);
    state.setAuxOutputValue(0x8000);
    state.setInputValue(13);
    state.setFaultSimulationChecked(true);
    // The first field is the opposite of the pausing argument: the measurement is stopped and
    // restarted only when not paused. The parentheses around the expected value keep the commas in
    // its braces from splitting the macro's arguments.
    EXPECT_EQ(SimulationPageLogic::requestOf(state, false),
              (SimulationPageLogic::Request{true, 13, 0x8005, true}));
    state.setInputSimulationChecked(false);
    state.setOutputSimulationChecked(false);
    // Unchecked sections carry no value at all, although 13 and 5 are still stored; the fault flag
    // is passed on regardless.
    EXPECT_EQ(SimulationPageLogic::requestOf(state, true),
              (SimulationPageLogic::Request{false, std::nullopt, std::nullopt, true}));
    EXPECT_EQ(SimulationPageLogic::endRequest(false), (SimulationPageLogic::Request{true, {}, {}, false}));

    struct Case {
        int maxOutputs;
        int aux;
        int shown;
    };
    // The shown count is the smaller of maxOutputs and 16 - aux, but at least 0: 20 with 0 is cut
    // to 16, and 3 with 20 would be -4 and gives 0.
    for (const auto& c : std::vector<Case>{{3, 0, 3}, {14, 4, 12}, {14, 0, 14}, {20, 0, 16}, {0, 2, 0}, {3, 20, 0}}) {
        EXPECT_EQ(SimulationPageLogic::shownOutputCount(c.maxOutputs, c.aux), c.shown) << c.maxOutputs << " " << c.aux;
    }
    EXPECT_EQ(SimulationPageLogic::maximumOf(14), 16383);
    EXPECT_EQ(SimulationPageLogic::maximumOf(0), 0);
}

TEST_F(SimulationPageFixture, RefusedSimulationIsReportedAndKeepsTheSettings) {
    emulator::Fault refused;
    refused.status = "01";
    sensor.setFault("SM", refused);
    showPage();
    state.setInputValue(9);
    apply();
    // The alert may come after apply() has returned, so it gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return !answerer->alerts.empty(); }));
    EXPECT_THAT(answerer->alertTexts(), ElementsAre("Simulation failed."));
    EXPECT_EQ(state.inputValue(), 9);
    // The refusal doesn't cut the sequence short: the reload and the restart still follow, so the
    // measurement runs again.
    EXPECT_THAT(measurementHeaders(), ElementsAre("ST", "SM", "IN", "ST", "GT"));
}

TEST_F(SimulationPageFixture, RefusalAfterThePageWentShowsNothing) {
    emulator::Fault refused;
    refused.status = "01";
    // The delay holds back the answer to SM, so that the page is destroyed while the request is
    // still running.
    refused.delay = std::chrono::milliseconds(150);
    sensor.setFault("SM", refused);
    showPage();
    click(SimulationPageKey::apply());
    page.reset();
    // state belongs to the fixture and outlives the page, so the end of the request can still be
    // observed.
    ASSERT_TRUE(waitUntil([&] { return !sensor.linesWithHeader("IN").empty() && !state.isApplying(); }));
    settle(100);
    EXPECT_THAT(answerer->alerts, IsEmpty());
}

TEST_F(SimulationPageFixture, LeavingThePageEndsTheSimulationAndReturningShowsTheSameSettings) {
    showPage();
    click(SimulationPageKey::outputBit(2));
    click(SimulationPageKey::faultCheck());
    page->panel()->scrollArea()->verticalScrollBar()->setValue(50);

    // The content view leaves view mode ioSimulation.
    EXPECT_TRUE(QCoro::waitFor(SimulationPageLogic::endSimulation(*service, pausing.value())));
    // All zeros although output 2 and the fault check are set in state: ending the simulation
    // sends its own request and leaves the settings alone.
    EXPECT_THAT(simulationBodies(), ElementsAre("000000000"));
    ASSERT_TRUE(waitUntil([&] { return !sensor.linesWithHeader("GT").empty(); }));
    EXPECT_THAT(measurementHeaders(), ElementsAre("ST", "SM", "IN", "ST", "GT"));
    page.reset();

    showPage();
    // The scroll position belongs to the page and starts at 0 again, while the checks and the
    // output value 2 come back from state.
    EXPECT_EQ(page->panel()->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(find<QCheckBox>(SimulationPageKey::faultCheck())->isChecked());
    EXPECT_TRUE(find<QCheckBox>(SimulationPageKey::outputCheck())->isChecked());
    EXPECT_EQ(state.outputValue(), 2);
    EXPECT_EQ(bitColour(SimulationPageKey::outputBit(2)), 0xFFFFAB40u);  // orange: output 2 of 3
}

struct SimulationWithoutInputs : SimulationPageFixture {
    void configureSensor() override { sensor.model().setInformation("max_areas", "1", "0"); }
};

TEST_F(SimulationWithoutInputs, InputSectionIsDisabledAndItsCheckCleared) {
    showPage();
    auto* inputs = page->panel()->inputs();
    EXPECT_FALSE(inputs->container()->checkBox()->isEnabled());
    EXPECT_TRUE(inputs->bitButtons().empty());
    EXPECT_EQ(inputs->maximum(), 0);
    // The check may be cleared in state only some time after the page is shown, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return !state.isInputSimulationChecked(); }));
    EXPECT_TRUE(page->panel()->outputs()->container()->checkBox()->isEnabled());
}

}  // namespace
}  // namespace app::test
