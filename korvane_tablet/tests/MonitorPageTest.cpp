/*
 * Drives the monitor page against an emulated sensor and checks what its icons, texts and panels
 * show. The MonitorPage fixture puts the service, two watched flags and a simulation notifier into
 * an environment, showPage() builds the page from it, and stream() sends scans until one with the
 * wanted area number and detection word has reached the service's measurement notifier. The tests
 * then read the page's child widgets, or push hand-made scans into the same notifier after a
 * disconnect. The last two tests need no sensor: they call the area decision and the icon rows
 * directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>

#include "Page/Main/ContentView/MonitorMode/AreaOutputIcons.h"
#include "Page/Main/ContentView/MonitorMode/AuxOutputIcons.h"
#include "Page/Main/ContentView/MonitorMode/BorderedNumberIcon.h"
#include "Page/Main/ContentView/MonitorMode/CanvasSlot.h"
#include "Page/Main/ContentView/MonitorMode/CurrentAreaStateLabel.h"
#include "Page/Main/ContentView/MonitorMode/CurrentAreaStateLabelLogic.h"
#include "Page/Main/ContentView/MonitorMode/DetectOutputWidget.h"
#include "Page/Main/ContentView/MonitorMode/InputIcons.h"
#include "Page/Main/ContentView/MonitorMode/InputWidget.h"
#include "Page/Main/ContentView/MonitorMode/MonitorModePage.h"
#include "Page/Main/ContentView/MonitorMode/OutputWidget.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageNotifier.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "i18n/LocaleSettings.h"
#include "support/ServiceFixture.h"

namespace app::test {
namespace {

using ::testing::ElementsAre;

// Opaque colours in QRgb's 0xAARRGGBB layout. fillOf() compares the alpha byte too, so each
// constant needs its leading FF.
constexpr QRgb kGrey = 0xFF9E9E9E;
constexpr QRgb kLightGreen = 0xFF7CB342;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kOrange = 0xFFFFAB40;
constexpr QRgb kRed = 0xFFFF5252;
constexpr QRgb kGreen = 0xFF81C784;
constexpr QRgb kBlue = 0xFF448AFF;

// A missing icon gives 0, which equals none of the colours above, so the comparison fails instead
// of dereferencing null.
QRgb fillOf(BorderedNumberIcon* icon) { return icon ? icon->fillColor().rgba() : 0; }

// A layer with one region whose far distance is set at one step (it can detect).
qor::LayerRecord filledLayer(int id) {
    qor::RegionRecord::Fields fields;
    // Two (near, far) pairs: the first step stays at (0, 0), the second runs from 100 to 500.
    fields.range = {{0, 0}, {100, 500}};
    auto region = std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(fields),
                                                             std::vector<qor::IntPoint>{{0, 0}});
    return qor::LayerRecord(id, std::vector<qor::MutableRegionPtr>{region});
}

struct MonitorPage : ServiceFixture {
    void configureSensor() override {
        sensor.model().setInformation("auxiliary_outputs", "5", "Reference;AUX1");
        scans->periodMs = 5;
    }

    void SetUp() override {
        LocaleSettings::instance().useLocale(AppLocale::en);
        // The base fixture has to run first, because the environment below takes its service
        // pointer from it.
        ServiceFixture::SetUp();
        environment.service = service.get();
        environment.logLoaded = WatchedFlag::of(logLoaded);
        environment.pausing = WatchedFlag::of(pausing);
        environment.simulation = &simulation;
    }

    void TearDown() override {
        // The page goes before the base teardown, since its environment refers to the service and
        // to flags of this fixture.
        page.reset();
        ServiceFixture::TearDown();
    }

    MonitorModePage& showPage() {
        canvas = new QWidget;
        page = std::make_unique<MonitorModePage>(environment, canvas.data(), screen.get());
        page->resize(1280, 600);
        page->show();
        return *page;
    }

    // Streams scans with the given area number and detection word until one arrived.
    void stream(int areaNumber, int detection) {
        // Both callbacks ignore their argument, so each scan from here on carries the same two
        // values.
        scans->areaNumberOf = [areaNumber](int) { return areaNumber; };
        scans->detectionOf = [detection](int) { return detection; };
        // Acquisition is started only once; later calls just change the values of the running
        // stream. A failed ASSERT leaves stream() but not the test that called it.
        if (!scans->isStreaming()) {
            ASSERT_TRUE(QCoro::waitFor(service->startAcquisition()));
        }
        // Counting guards against a scan that was already under way with the old values: with 7
        // sent so far, at least 9 must be out, and the notifier must hold the new pair.
        const int sent = scans->sentScans();
        ASSERT_TRUE(waitUntil([&] {
            const auto& scan = service->measurementNotifier().value();
            return scans->sentScans() > sent + 1 && scan.areaNumber == areaNumber && scan.detection == detection;
        }));
    }

    QString areaState() const { return page->detectOutput()->currentAreaState()->text(); }

    qor::ObservableValue<bool> logLoaded{false};
    qor::ObservableValue<bool> pausing{false};
    SimulationPageNotifier simulation;
    MonitorPageEnvironment environment;
    QPointer<QWidget> canvas;
    // Declared last and therefore destroyed first, before the flags and the notifier that its
    // environment refers to.
    std::unique_ptr<MonitorModePage> page;
};

TEST_F(MonitorPage, LiveScansShowTheAreaInputsOutputsAndAuxiliaryOutputs) {
    showPage();
    stream(13, 0x8005);

    auto* input = page->detectOutput()->inputWidget();
    EXPECT_EQ(input->label()->text(), QStringLiteral("Area Input:13"));
    std::vector<QRgb> inputs;
    for (int k = 1; k <= 5; ++k) inputs.push_back(fillOf(input->icons()->icon(k)));
    // 13 is 01101 in binary. Bit 0 belongs to input 1, so inputs 1, 3 and 4 are lit.
    EXPECT_THAT(inputs, ElementsAre(kLightGreen, kGrey, kLightGreen, kLightGreen, kGrey));
    EXPECT_EQ(input->icons()->icon(6), nullptr);
    EXPECT_EQ(input->icons()->icon(1)->objectName(), QStringLiteral("DetectOutput1stInput"));

    auto* output = page->detectOutput()->outputWidget();
    EXPECT_EQ(output->label()->text(), QStringLiteral("Output:"));
    // Three outputs: output 1 yellow, output 3 red (the highest output is red).
    EXPECT_EQ(fillOf(output->areaIcons()->icon(1)), kYellow);
    EXPECT_EQ(fillOf(output->areaIcons()->icon(2)), kGrey);
    EXPECT_EQ(fillOf(output->areaIcons()->icon(3)), kRed);
    EXPECT_EQ(output->auxIcons()->text(0)->text(), QStringLiteral("Reference:"));
    EXPECT_EQ(output->auxIcons()->text(1)->text(), QStringLiteral("AUX1:"));
    // Of the word 0x8005, the top bit 0x8000 lights Reference, while the low bits 101 light
    // outputs 1 and 3. AUX1 answers to 0x4000, as the next scans show.
    EXPECT_EQ(fillOf(output->auxIcons()->icon(0)), kGreen);
    EXPECT_EQ(fillOf(output->auxIcons()->icon(1)), kGrey);

    // The next scans change everything shown.
    stream(40, 0x4002);
    EXPECT_EQ(input->label()->text(), QStringLiteral("Area Input:40"));
    inputs.clear();
    for (int k = 1; k <= 5; ++k) inputs.push_back(fillOf(input->icons()->icon(k)));
    // 40 is 101000 in binary: bit 3 lights input 4, and bit 5 has no icon in a row of five, so
    // only the text shows it.
    EXPECT_THAT(inputs, ElementsAre(kGrey, kGrey, kGrey, kLightGreen, kGrey));
    EXPECT_EQ(fillOf(output->areaIcons()->icon(1)), kGrey);
    EXPECT_EQ(fillOf(output->areaIcons()->icon(2)), kOrange);
    EXPECT_EQ(fillOf(output->auxIcons()->icon(0)), kGrey);
    EXPECT_EQ(fillOf(output->auxIcons()->icon(1)), kBlue);

    // A cleared holder shows everything off and area 00.
    ASSERT_TRUE(QCoro::waitFor(service->stopAcquisition()));
    // Acquisition is stopped beforehand, or the next scan would fill the holder again before the
    // checks.
    service->measurementNotifier().clear();
    EXPECT_EQ(input->label()->text(), QStringLiteral("Area Input:00"));
    EXPECT_EQ(fillOf(output->auxIcons()->icon(1)), kGrey);
    EXPECT_EQ(fillOf(output->areaIcons()->icon(2)), kGrey);
}

TEST_F(MonitorPage, CurrentAreaWarningFollowsTheScansAreaNumber) {
    std::vector<qor::AreaRecord> areas = qor::AreaData::empty(4, 3, 1).areas;
    // Area number 0 stands for laser off here, so number n means stored area n - 1: this filled
    // area is the one selected by number 2.
    areas[1].setLayer(0, filledLayer(0));
    service->areaNotifier().update(areas);
    showPage();

    stream(0, 0);
    EXPECT_EQ(areaState(), QStringLiteral("The current area is No Laser emission type"));
    EXPECT_EQ(page->detectOutput()->currentAreaState()->findChild<QLabel*>(QStringLiteral("DetectOutputCurrentAreaState"))
                  ->text(),
              QStringLiteral("The current area is No Laser emission type"));
    stream(1, 0);  // the first stored area: empty
    EXPECT_EQ(areaState(), QStringLiteral("The current area is unset"));
    stream(2, 0);  // the second stored area holds a region
    EXPECT_EQ(areaState(), QString());
    EXPECT_TRUE(page->detectOutput()->currentAreaState()->isHidden());
    stream(9, 0);  // beyond the stored areas
    EXPECT_EQ(areaState(), QString());

    // Without a connection and without a loaded log nothing is decided.
    stream(1, 0);
    // Area number 1 gave the "unset" text above, so an empty text after the disconnect comes from
    // the lost connection and not from the area.
    ASSERT_TRUE(QCoro::waitFor(service->stopAcquisition()));
    QCoro::waitFor(service->disconnect());
    EXPECT_EQ(areaState(), QString());
    // A loaded log brings the decision back for each replayed scan.
    logLoaded.set(true);
    qor::MeasurementData replayed;
    replayed.type = qor::MeasurementType::distance;
    replayed.areaNumber = 1;
    // The scan is put into the notifier by hand, the same path a live scan ends on, so the label
    // needs no running acquisition.
    service->measurementNotifier().update(replayed);
    EXPECT_EQ(areaState(), QStringLiteral("The current area is unset"));
    replayed.areaNumber = 0;
    service->measurementNotifier().update(replayed);
    EXPECT_EQ(areaState(), QStringLiteral("The current area is No Laser emission type"));
    logLoaded.set(false);
    // Dropping the flag clears the text at once, without another scan.
    EXPECT_EQ(areaState(), QString());
    logLoaded.set(true);
    service->measurementNotifier().clear();
    EXPECT_EQ(areaState(), QString());
}

TEST_F(MonitorPage, LogPlayerPanelOnlyWithoutAConnection) {
    auto* panel = new QLabel(QStringLiteral("player"));
    showPage().setLogPlayerPanel(panel);
    EXPECT_FALSE(page->showsLogPlayer());
    // showPage() made the canvas without a parent; the page has moved it into its slot.
    EXPECT_EQ(canvas->parentWidget(), static_cast<QWidget*>(page->canvasSlot()));
    QCoro::waitFor(service->disconnect());
    EXPECT_TRUE(page->showsLogPlayer());
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(QCoro::waitFor(service->connect()));
    EXPECT_FALSE(page->showsLogPlayer());
}

// Replaces the sensor setup of MonitorPage without calling it, so neither the auxiliary outputs
// nor the 5 ms scan period are set here.
struct MonitorPageWithoutOutputs : MonitorPage {
    void configureSensor() override {
        sensor.model().setInformation("max_outputs", "1", "0");
        sensor.model().setInformation("max_areas", "1", "0");
    }
};

TEST_F(MonitorPageWithoutOutputs, HasNoDetectionPanelUntilTheSensorReportsAReferenceArea) {
    showPage();
    EXPECT_TRUE(page->detectOutput()->isHidden());
    sensor.model().setInformation("supports_reference_area", "0", "1");
    // Changing the emulator's model alone does not reach the page; the information has to be
    // loaded again, and the page already on show then follows it.
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    EXPECT_FALSE(page->detectOutput()->isHidden());
    // No inputs, no outputs: neither the input text nor the output group shows.
    EXPECT_TRUE(page->detectOutput()->inputWidget()->isHidden());
    EXPECT_EQ(page->detectOutput()->outputWidget()->areaIcons()->icon(1), nullptr);
}

TEST(CurrentAreaStateLabelLogic, DecidesFromTheAreaSelectedByTheInputs) {
    // Area 0 empty; area 1 with layer 0 filled and layer 1 empty; area 2 with one filled layer.
    std::vector<qor::AreaRecord> areas = qor::AreaData::empty(3, 2, 2).areas;
    areas[1].setLayer(0, filledLayer(0));
    areas[2] = qor::AreaRecord(2, {filledLayer(0)});
    const qor::AreaData data(areas);
    struct Case {
        int areaNumber;
        bool laserOff;
        int layerMode;
        int maxInputs;
        CurrentAreaType expected;
    };
    // With laserOff, number n selects stored area n - 1; without it, area n itself. Layer mode 0
    // looks at all layers, and mode m at layer m - 1 alone: number 2 with mode 2 reads area 1,
    // layer 1, which is empty. With no inputs the answer is lxMode, even for number 0.
    const std::vector<Case> cases = {
        {0, true, 0, 5, CurrentAreaType::laserOff},
        {0, true, 0, 0, CurrentAreaType::lxMode},
        {0, false, 0, 5, CurrentAreaType::unset},   // area 0 is an ordinary area
        {1, true, 0, 5, CurrentAreaType::unset},    // the first stored area
        {2, true, 0, 5, CurrentAreaType::normal},   // every layer counts
        {2, true, 2, 5, CurrentAreaType::unset},    // its second layer alone is empty
        {2, true, 1, 5, CurrentAreaType::normal},
        {3, true, 2, 5, CurrentAreaType::normal},   // layer mode beyond the area's single layer
        {4, true, 0, 5, CurrentAreaType::normal},   // beyond the stored areas
        {-3, false, 0, 5, CurrentAreaType::normal}, // a nonsense number from outside
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurrentAreaStateLabelLogic().currentType(data, c.areaNumber, c.laserOff, c.layerMode, c.maxInputs),
                  c.expected)
            << c.areaNumber << " " << c.laserOff << " " << c.layerMode;
    }
}

TEST(DetectIcons, AreaNumberTextAndIconRows) {
    // Numbers are padded to two digits, and longer ones are not cut.
    EXPECT_EQ(InputWidget::areaNumberText(5), QStringLiteral("05"));
    EXPECT_EQ(InputWidget::areaNumberText(123), QStringLiteral("123"));

    AreaOutputIcons outputs(38.4, 5, true);
    // 0x41 is 1000001 in binary: outputs 1 and 7 are on, and output 8 stays grey.
    outputs.showDetection(0x41, 8, 8);
    EXPECT_TRUE(outputs.icon(6)->showsDigit());
    EXPECT_FALSE(outputs.icon(7)->showsDigit());  // only 1 to 6 carry a digit
    EXPECT_EQ(outputs.icon(7)->objectName(), QStringLiteral("DetectOutput5thOutput"));
    EXPECT_EQ(fillOf(outputs.icon(8)), kGrey);
    // With 8 outputs output 8 is red, so output 7 is orange; output 1 (region index
    // 0 - 8 + 5 = -3, taken modulo 5 as 2) is yellow.
    EXPECT_EQ(fillOf(outputs.icon(7)), kOrange);
    EXPECT_EQ(fillOf(outputs.icon(1)), kYellow);

    // The last constructor argument turns the digits off, so even output 1 carries no number.
    AreaOutputIcons table(19, 0.5, false);
    table.showDetection(1, 3, 3);
    EXPECT_FALSE(table.icon(1)->number().has_value());
}

}  // namespace
}  // namespace app::test
