// The sensors the emulator can be, seen from a plain socket client.
#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "DefaultSensor.h"
#include "EmulatorChecksum.h"
#include "RegionText.h"
#include "SensorEmulator.h"
#include "SensorProfile.h"

using namespace emulator;
using ::testing::HasSubstr;

namespace {

// Tests an emulated sensor over a real TCP connection, together with the text layout of its
// regions. Each client owns one emulator and one socket, frames a command, and waits until a whole
// reply line has arrived. Waiting runs the Qt event loop on the test's own thread, because the
// socket delivers its bytes only while events are processed. The populated test builds a fresh
// client per profile and compares what the socket reports with what the emulator stores.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        // Without this call readyRead would never fire here, and each wait for a reply would run
        // into its timeout.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// A client of one emulated sensor that asks one command at a time.
class Client {
public:
    // The profile is installed before the start, and port 0 lets the system pick a free port,
    // which is read back for the connection. EXPECT is used since ASSERT returns from the function
    // and cannot stand in a constructor.
    explicit Client(const SensorProfile& profile) {
        sensor.installDefaultSensor(profile);
        EXPECT_TRUE(sensor.start(0));
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
            const QByteArray bytes = socket.readAll();
            received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        });
        socket.connectToHost(QHostAddress::LocalHost, sensor.port());
        EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    }

    // The reply line without its checksum.
    std::string ask(const std::string& command) {
        // Drops whatever is left of an earlier reply, so the newline found below belongs to this
        // command. A timeout gives an empty string, which fails the caller's comparison.
        received.clear();
        const std::string line = EmulatorChecksum::frame(command);
        socket.write(line.data(), static_cast<qint64>(line.size()));
        socket.flush();
        if (!waitUntil([&] { return received.find('\n') != std::string::npos; })) return {};
        // Cuts the four characters before the newline: with the newline at index 20, the first 16
        // characters remain.
        return received.substr(0, received.find('\n') - 4);
    }

    // Declared before the socket, so the socket is destroyed first, while the emulator still
    // exists.
    SensorEmulator sensor;
    QTcpSocket socket;
    std::string received;
};

}  // namespace

TEST(RegionTextTest, ReadsAndWritesTheRegionLayout) {
    // Numbers are hexadecimal with an optional leading minus: 005 is 5, 010 is 16, -0064 is -100
    // and 012C is 300. After X each range is one far limit with a near limit of 0, so 05DC reads
    // as 0 to 1500.
    const std::string rectangle = "0050100200000000R-006400C8012C0190:X05DC0640";
    const auto region = RegionText::decode(rectangle);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->onDelay, 5);
    EXPECT_EQ(region->offDelay, 16);
    EXPECT_EQ(region->hysteresis, 2);
    EXPECT_EQ(region->type, 'R');
    EXPECT_EQ(region->points, (std::vector<RegionText::Point>{{-100, 200}, {300, 400}}));
    EXPECT_EQ(region->ranges, (std::vector<std::pair<int, int>>{{0, 1500}, {0, 1600}}));
    EXPECT_EQ(region->encode(), rectangle);

    // A signed shift takes five characters, -0010 for -16. The arc has a four-digit radius and two
    // six-digit angles, 04CE78 being 315000. After Y each range is a pair, 0064 and 012C giving
    // 100 to 300.
    const std::string shiftedArc = "00000000-001000C8A03E804CE7800AFC8:Y0064012C";
    const auto arc = RegionText::decode(shiftedArc);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->shiftX, -16);
    EXPECT_EQ(arc->shiftY, 200);
    EXPECT_EQ(arc->radius, 1000);
    EXPECT_EQ(arc->startAngle, 315000);
    EXPECT_EQ(arc->endAngle, 45000);
    EXPECT_EQ(arc->ranges, (std::vector<std::pair<int, int>>{{100, 300}}));
    EXPECT_EQ(arc->encode(), shiftedArc);

    // Malformed text must give no region rather than a partly filled one. The third text lacks the
    // colon and range letter that the accepted ones carry.
    EXPECT_FALSE(RegionText::decode("0000000000000000N00F:X"));  // offset of 3 digits
    EXPECT_FALSE(RegionText::decode("0000000000000000Q:X"));     // no such type
    EXPECT_FALSE(RegionText::decode("0000000000000000P002000000"));
}

TEST(SensorProfileTest, TheDefaultProfileIsTheThreeLayerSensorWithNothingStored) {
    Client client(SensorProfile{});
    const std::string information = client.ask("#IN");
    EXPECT_THAT(information, HasSubstr(":max_areas,1=2:max_regions,2=5:"));
    EXPECT_THAT(information, HasSubstr(":supports_multi_layer,0=1:number_of_layers,2=3:"));
    EXPECT_THAT(information, HasSubstr(":supports_laser_off_area,0=0:"));
    EXPECT_THAT(information, HasSubstr(":supports_detached,0=0:"));
    EXPECT_TRUE(client.sensor.defaultSensor()->areas().store.empty());
    // Area 01, layer 2, region 4 is the last address within the reported limits. A region that is
    // not stored still gets a normal reply with the empty text.
    EXPECT_EQ(client.ask("#cAR0124"), "#cAR00:0124" + std::string(AreaCommands::kEmptyRegionText));
    EXPECT_EQ(client.ask("#ZR,tolerance"), "#ZR00:tolerance=0064");
    EXPECT_EQ(client.ask("#CRecho_select"), "#CR00:echo_select=1");
}

TEST(SensorProfileTest, NamesOfLayouts) {
    EXPECT_EQ(SensorProfile::layoutFromName("single-layer"), SensorProfile::Layout::singleLayer);
    EXPECT_EQ(SensorProfile::layoutFromName("three-layer"), SensorProfile::Layout::threeLayer);
    EXPECT_FALSE(SensorProfile::layoutFromName("two-layer"));
    EXPECT_EQ((SensorProfile{SensorModelKind::krx62tbm, SensorProfile::Layout::singleLayer, true}.name()),
              "KRX-62TBM single-layer populated");
    // One run of the parameterised test below for each of these.
    EXPECT_EQ(SensorProfile::populatedProfiles().size(), 4u);
}

class PopulatedSensorTest : public ::testing::TestWithParam<SensorProfile> {};

TEST_P(PopulatedSensorTest, HoldsAConfigurationAsTheSensorReportsIt) {
    const SensorProfile profile = GetParam();
    Client client(profile);
    const bool multi = profile.multiLayer();

    const std::string information = client.ask("#IN");
    EXPECT_THAT(information, HasSubstr("product_name,5=" + DefaultSensor::modelName(profile.model)));
    EXPECT_THAT(information, HasSubstr(multi ? ":supports_multi_layer,0=1:number_of_layers,2=3:"
                                             : ":supports_multi_layer,0=0:number_of_layers,2=1:"));
    EXPECT_THAT(information, HasSubstr(multi ? ":max_areas,1=2:max_regions,2=5:" : ":max_areas,1=32:max_regions,2=3:"));
    EXPECT_THAT(information, HasSubstr(multi ? ":supports_laser_off_area,0=0:" : ":supports_laser_off_area,0=1:"));
    EXPECT_THAT(information, HasSubstr(":supports_detached,0=1:"));
    EXPECT_THAT(information, HasSubstr(":supports_reference_area,0=1:"));

    // Every region the sensor holds reads back in the area layout, with one range
    // per step; every type is there, some regions are shifted.
    std::set<char> types;
    int shifted = 0;
    int nonEmpty = 0;
    for (int area = profile.laserOffArea() ? 1 : 0; area < profile.areas(); ++area) {
        for (int layer = 0; layer < profile.layers(); ++layer) {
            for (int region = 0; region < profile.regions(); ++region) {
                // Area in two decimal digits, then the layer for multi-layer sensors only, then
                // the region: area 1, layer 2, region 4 gives 0124, while area 12, region 2 of a
                // single-layer sensor gives 122.
                const std::string address = (area < 10 ? "0" : "") + std::to_string(area) +
                                            (multi ? std::to_string(layer) : "") + std::to_string(region);
                const std::string header = multi ? "#cAR" : "#AR";
                const std::string reply = client.ask(header + address);
                // The 3 is the length of "00:". This has to hold before the region text is cut off
                // behind the echoed address.
                ASSERT_EQ(reply.substr(0, header.size() + 3 + address.size()), header + "00:" + address);
                const auto text = RegionText::decode(reply.substr(header.size() + 3 + address.size()));
                ASSERT_TRUE(text) << reply;
                // Regions that are not stored must decode too, but they do not count towards the
                // totals below.
                if (!client.sensor.defaultSensor()->areas().store.count({area, layer, region})) continue;
                ++nonEmpty;
                types.insert(text->type);
                if (text->shifted()) ++shifted;
                EXPECT_EQ(text->ranges.size(), 801u) << address;
                // Single-layer sensors carry the region parameters in the region.
                EXPECT_EQ(text->onDelay, multi ? 0 : 10) << address;
            }
        }
    }
    EXPECT_EQ(types, (std::set<char>{'F', 'P', 'A', 'R', 'L', 'N', 'T'}));
    // The first polygon's ranges follow its outline: straight ahead (step 400) its
    // far edge from (-500, 4000) to (1500, 2500) crosses at 3625 mm.
    const auto first = RegionText::decode(
        client.sensor.defaultSensor()->areas().regionText(profile.laserOffArea() ? 1 : 0, 0, 0));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->type, 'P');
    // Straight ahead is x = 0, a quarter of the way from -500 to 1500, so the edge has dropped a
    // quarter of 1500: 4000 - 375 = 3625.
    EXPECT_EQ(first->ranges[400].second, 3625);
    EXPECT_GE(shifted, 3);
    EXPECT_GE(nonEmpty, 10);
    // Area 0 of a sensor with a laser-off area holds nothing.
    if (profile.laserOffArea()) {
        EXPECT_EQ(client.ask("#AR000"), "#AR00:000" + std::string(AreaCommands::kEmptyRegionText));
    }

    // Multi-layer sensors keep the region parameters apart.
    if (multi) {
        // Area 0, layer 1, region 3. The on delay 00A is the same 10 that single-layer sensors
        // report inside the region text.
        EXPECT_EQ(client.ask("#cHR013"), "#cHR00:013,on_delay=00A,off_delay=005,hysteresis=40,minimum_detect_size=0028");
    }
    EXPECT_EQ(client.ask("#CRrain_filter_n"), "#CR00:rain_filter_n=2");
    EXPECT_EQ(client.ask("#CRecho_select"), "#CR00:echo_select=0");
    EXPECT_EQ(client.ask("#CRirg_filter_on"), "#CR00:irg_filter_on=1");
    // 200, against 100 (0064) in the default profile; echo_select differs from the default as
    // well.
    EXPECT_EQ(client.ask("#ZR,tolerance"), "#ZR00:tolerance=00C8");

    // A reference layer per sensor layer, with steps placed by the user.
    for (int layer = 0; layer < profile.layers(); ++layer) {
        const std::string reply = client.ask("#YR" + std::to_string(layer));
        // Six characters of prefix, one layer digit and 13 per step: 7 + 801 * 13 = 10420. The
        // fixed offsets below rely on this length.
        ASSERT_EQ(reply.size(), std::string("#YR00:").size() + 1 + 801 * 13) << layer;
        EXPECT_EQ(reply[6], "0123"[layer]);
        // Layer 0 has a set value at step 400: 0BB8 is 3000, and 0AF0 and 0C80 are 2800 and 3200,
        // which is 200 to either side, equal to the tolerance above.
        EXPECT_EQ(reply.substr(7 + 400 * 13, 13), layer == 0 ? "P0BB80AF00C80" : reply.substr(7 + 400 * 13, 13));
        EXPECT_EQ(reply.substr(7, 13), "N000000000000");
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, PopulatedSensorTest, ::testing::ValuesIn(SensorProfile::populatedProfiles()),
                         [](const ::testing::TestParamInfo<SensorProfile>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique: "KRX-62TBM single-layer populated" becomes
                             // KRX_62TBM_single_layer_populated.
                             std::string name = info.param.name();
                             for (char& c : name) {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });
