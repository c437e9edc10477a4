/*
 * Assembles a complete emulated sensor on top of the command classes. The constructor describes
 * the model, optionally fills it with a configuration, and hands the scan commands callbacks that
 * draw on the room scene and a steady clock. The configuration is composed from small region
 * builders; fillRanges then derives what each region covers per scan step, and the encoded result
 * goes straight into the area store. The description has to come first, because it clears the
 * region values that the configuration sets.
 */
#include "DefaultSensor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "RegionText.h"

namespace emulator {

namespace {

// Step geometry of both models: 2880 steps per turn, steps 0 to 800 measured.
constexpr int kDefaultSensorTotalSteps = 2880;
// Both end steps are measured, so a full scan has 801 entries, not 800. The lists in describe()
// repeat this geometry as hexadecimal text and must change with it.
constexpr int kDefaultSensorFirstStep = 0;
constexpr int kDefaultSensorLastStep = 800;
// 2880 steps per turn are 8 steps per degree, so the measured range spans 100 degrees, 50 on
// either side of this step.
constexpr int kDefaultSensorFrontStep = 400;

// The direction of a scan step as a unit vector in the sensor plane.
std::pair<double, double> stepDirection(int step) {
    // The front step maps to 90 degrees, the positive y axis, and higher steps turn
    // counterclockwise: step 0 looks along 40 degrees, step 800 along 140.
    const double angle = 2.0 * M_PI / kDefaultSensorTotalSteps * (step - kDefaultSensorFrontStep) + M_PI / 2.0;
    return {std::cos(angle), std::sin(angle)};
}

// Per step, the nearest and the farthest crossing of the step's ray with a
// closed outline; (0, 0) where the ray misses it.
std::vector<std::pair<int, int>> rangesOf(const std::vector<RegionText::Point>& outline) {
    // Solves t * d = a + u * e for each edge, with d the ray direction, a the edge's start and e
    // its extent. As d has length 1, t is the distance from the sensor. For a rectangle from
    // (-1000, 500) to (1000, 3000), step 400 gives (500, 3000).
    std::vector<std::pair<int, int>> ranges;
    for (int step = kDefaultSensorFirstStep; step <= kDefaultSensorLastStep; ++step) {
        const auto [dx, dy] = stepDirection(step);
        double nearest = -1;
        double farthest = -1;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const auto [ax, ay] = outline[i];
            // The modulo joins the last vertex to the first, so outlines need not repeat their
            // starting point.
            const auto [bx, by] = outline[(i + 1) % outline.size()];
            const double ex = bx - ax;
            const double ey = by - ay;
            const double denominator = dx * ey - dy * ex;
            // An edge parallel to the ray, or one of zero length, has no single crossing and would
            // divide by about zero.
            if (std::abs(denominator) < 1e-12) continue;
            const double t = (ax * ey - ay * ex) / denominator;
            const double u = (ax * dy - ay * dx) / denominator;
            // A negative t lies behind the sensor, and u outside 0 to 1 misses the edge between
            // its two ends.
            if (t < 0 || u < 0 || u > 1) continue;
            // A negative value means no crossing so far, so the first one is taken as it is.
            nearest = nearest < 0 ? t : std::min(nearest, t);
            farthest = std::max(farthest, t);
        }
        // Also covers an outline that the ray only touches at the sensor itself.
        if (farthest <= 0) {
            ranges.emplace_back(0, 0);
        } else {
            ranges.emplace_back(static_cast<int>(std::lround(nearest)), static_cast<int>(std::lround(farthest)));
        }
    }
    return ranges;
}

// The outline of a region whose shape is independent of the others.
std::vector<RegionText::Point> outlineOf(const RegionText& region) {
    // Only two opposite corners are kept for a rectangle; the other two are put between them so
    // that the vertices go round the outline.
    if (region.type == 'R') {
        const auto [x1, y1] = region.points[0];
        const auto [x2, y2] = region.points[1];
        return {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
    }
    if (region.type == 'A') {
        // The shift counts ahead first and then to the left, while points are (right, ahead). A
        // shift of (1000, 200) therefore puts the origin at (-200, 1000).
        const RegionText::Point origin{-region.shiftY, region.shiftX};
        std::vector<RegionText::Point> outline{origin};
        // Angles are in thousandths of a degree. The arc becomes one vertex per degree, with the
        // last one clamped to the end angle: 30000 to 150000 gives 121 vertices after the origin.
        for (int milli = region.startAngle;; milli += 1000) {
            const double angle = std::min(milli, region.endAngle) / 1000.0 * M_PI / 180.0;
            outline.emplace_back(origin.first + static_cast<int>(std::lround(region.radius * std::cos(angle))),
                                 origin.second + static_cast<int>(std::lround(region.radius * std::sin(angle))));
            // Tested after the vertex is added, so the exact end angle is part of the outline even
            // when the span is no whole number of degrees.
            if (milli >= region.endAngle) break;
        }
        return outline;
    }
    // The shift is not added to polygon or rectangle points; they must already be given relative
    // to the sensor.
    return region.points;
}

// The other builders start from this one and then change the type, so a field they leave alone has
// the same value in each of them.
RegionText polygon(int shiftX, int shiftY, std::vector<RegionText::Point> points) {
    RegionText region;
    region.type = 'P';
    region.shiftX = shiftX;
    region.shiftY = shiftY;
    region.points = std::move(points);
    return region;
}

RegionText rectangle(int shiftX, int shiftY, RegionText::Point corner1, RegionText::Point corner2) {
    RegionText region = polygon(shiftX, shiftY, {corner1, corner2});
    region.type = 'R';
    return region;
}

// Takes whole degrees and stores thousandths, the unit outlineOf() expects.
RegionText arc(int shiftX, int shiftY, int radius, int startDegrees, int endDegrees) {
    RegionText region = polygon(shiftX, shiftY, {});
    region.type = 'A';
    region.radius = radius;
    region.startAngle = startDegrees * 1000;
    region.endAngle = endDegrees * 1000;
    return region;
}

// A free region: the far distance on the steps from `first` to `last`.
RegionText freeRegion(int first, int last, int farDistance) {
    // The ranges are the shape here, one pair for each of the 801 steps, which is why fillRanges()
    // leaves this type alone.
    RegionText region = polygon(0, 0, {});
    region.type = 'F';
    for (int step = kDefaultSensorFirstStep; step <= kDefaultSensorLastStep; ++step) {
        region.ranges.emplace_back(0, step >= first && step <= last ? farDistance : 0);
    }
    return region;
}

// "L" straight, "N" fan, "T" ratio.
RegionText dependent(char type, int offset) {
    // Has no points of its own; fillRanges() derives its ranges from the region in front of it in
    // the layer.
    RegionText region = polygon(0, 0, {});
    region.type = type;
    region.offset = offset;
    return region;
}

// A polygon without points or shift is the form that fillRanges() recognises as empty.
RegionText emptyRegion() { return polygon(0, 0, {}); }

// The ranges a sensor reports with a region: the crossings of its outline; a
// dependent region reaches its offset where the region before it lies.
void fillRanges(std::vector<RegionText>& layer) {
    // Goes in index order because a dependent region reads the finished ranges of its predecessor.
    // Run it once per layer: the ranges of dependent regions are appended, so a second pass would
    // double them.
    for (std::size_t i = 0; i < layer.size(); ++i) {
        RegionText& region = layer[i];
        if (region.type == 'F') continue;
        if (region.type == 'L' || region.type == 'N' || region.type == 'T') {
            // The three dependent types are treated alike. After a free region on steps 300 to
            // 500, an offset of 1000 gives (0, 1000) on those steps and (0, 0) on the others. The
            // test on i keeps the first region from reaching before the start of the layer.
            for (std::size_t step = 0; i > 0 && step < layer[i - 1].ranges.size(); ++step) {
                region.ranges.emplace_back(0, layer[i - 1].ranges[step].second > 0 ? region.offset : 0);
            }
            // The first region has nothing to depend on, but still needs a pair for every step.
            if (i == 0) region.ranges.assign(kDefaultSensorLastStep - kDefaultSensorFirstStep + 1, {0, 0});
            continue;
        }
        const bool empty = region.type == 'P' && region.points.size() <= 1 && !region.shifted();
        if (empty) {
            // An empty region is written as three vertices at the origin with zero ranges, not as
            // a polygon without points.
            region.points = {{0, 0}, {0, 0}, {0, 0}};
            region.ranges.assign(kDefaultSensorLastStep - kDefaultSensorFirstStep + 1, {0, 0});
            continue;
        }
        region.ranges = rangesOf(outlineOf(region));
    }
}

}  // namespace

DefaultSensor::DefaultSensor(SensorEmulator& emulator, const SensorProfile& profile)
    : _emulator(emulator),
      _profile(profile),
      _areas(emulator),
      _scans(emulator),
      _reference(emulator),
      _scene(kDefaultSensorTotalSteps, kDefaultSensorFirstStep, kDefaultSensorLastStep) {
    // Must run before _populate(), since it clears regionValues.
    describe(_emulator.model(), profile);
    _areas.refusalStatus = "12";
    _reference.stepCount = kDefaultSensorLastStep - kDefaultSensorFirstStep + 1;
    if (profile.populated) _populate();
    _scans.steps = kDefaultSensorLastStep - kDefaultSensorFirstStep + 1;
    _scans.areaNumberOf = [](int) { return 0; };
    // The sensor counts its time stamp in microseconds.
    _scans.timestampOf = [this](int) {
        // Measured on the steady clock from the construction of this object, so a change of the
        // system time cannot make the stamps jump.
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now() - _start)
                                             .count());
    };
    // Every step of one scan sees the scene at the same moment.
    _scans.echoOf = [this](int index, int step) {
        const RoomScene::Echo echo = _scene.echo(step, _seconds(), index);
        return std::pair<int, int>(echo.distance, echo.intensity);
    };
    // Answers until enablePassword() creates an EmulatorBluetoothAuth, which sets its own handler
    // for the same header.
    _emulator.setHandler("PA", [](const std::string&) { return EmulatorReply{"31", std::nullopt, false, false}; });
}

void DefaultSensor::_populate() {
    // Layers of regions by area; every type appears, some regions are shifted,
    // and each dependent region's offset lies within what the region before it allows.
    const std::vector<RegionText::Point> sensorPolygon{{-1500, 2500}, {-500, 4000}, {1500, 2500}, {0, 0}};
    // Shifted 2 m ahead: its origin (0, 2000) is its last vertex.
    const std::vector<RegionText::Point> aheadPolygon{{-800, 2500}, {0, 3500}, {800, 2500}, {0, 2000}};
    std::map<std::pair<int, int>, std::vector<RegionText>> layers;  // (area, layer) -> regions
    // Multi-layer profiles get five regions on each of three layers in areas 0 and 1; the others
    // get three regions in areas 1 to 4, all on layer 0. A layer is padded with empty regions up
    // to that count.
    if (_profile.multiLayer()) {
        layers[{0, 0}] = {polygon(0, 0, sensorPolygon), dependent('N', 2000),
                          rectangle(500, -300, {-200, 1500}, {1200, 2600}), arc(0, 0, 3000, 45, 135),
                          dependent('L', 1200)};
        layers[{0, 1}] = {arc(1000, 200, 1500, 30, 150), polygon(2000, 0, aheadPolygon), freeRegion(300, 500, 2500),
                          dependent('T', 1000), emptyRegion()};
        layers[{0, 2}] = {rectangle(0, 0, {-1000, 500}, {1000, 3000}), dependent('T', 800), emptyRegion(),
                          emptyRegion(), emptyRegion()};
        layers[{1, 0}] = {rectangle(0, 0, {-1500, 1000}, {1500, 2000}), dependent('L', 1000), emptyRegion(),
                          emptyRegion(), emptyRegion()};
        layers[{1, 1}] = {arc(0, 0, 2000, 60, 120), dependent('N', 1500), emptyRegion(), emptyRegion(),
                          emptyRegion()};
        layers[{1, 2}] = {polygon(1500, -500, {{0, 2000}, {500, 2600}, {1000, 2000}, {500, 1500}}), emptyRegion(),
                          emptyRegion(), emptyRegion(), emptyRegion()};
    } else {
        layers[{1, 0}] = {polygon(0, 0, sensorPolygon), dependent('L', 1500),
                          rectangle(500, -300, {-200, 1500}, {1200, 2600})};
        layers[{2, 0}] = {arc(1000, 200, 1500, 30, 150), polygon(2000, 0, aheadPolygon), freeRegion(300, 500, 2500)};
        layers[{3, 0}] = {rectangle(0, 0, {-1000, 500}, {1000, 3000}), dependent('T', 800), emptyRegion()};
        layers[{4, 0}] = {arc(0, 0, 3000, 45, 135), dependent('N', 2000), emptyRegion()};
    }
    for (auto& [slot, regions] : layers) {
        // Ranges have to be complete before encode() below turns the region into its stored text.
        fillRanges(regions);
        for (std::size_t r = 0; r < regions.size(); ++r) {
            const int region = static_cast<int>(r);
            if (_profile.multiLayer()) {
                // The sensor keeps these region parameters apart, one set per area and region.
                _emulator.model().regionValues[{slot.first, region, "on_delay"}] = "00A";
                // The key has no layer, so every layer of an area writes the same entry again;
                // differing values per layer would overwrite each other.
                _emulator.model().regionValues[{slot.first, region, "off_delay"}] = "005";
                _emulator.model().regionValues[{slot.first, region, "hysteresis"}] = "40";
                _emulator.model().regionValues[{slot.first, region, "minimum_detect_size"}] = "0028";
            } else {
                // The same settings as the hexadecimal texts above: "00A" is 10, "005" is 5 and
                // "40" is 64.
                regions[r].onDelay = 10;
                regions[r].offDelay = 5;
                regions[r].hysteresis = 64;
            }
            // Written to the store directly, so neither refused regions nor the commit count play
            // a part.
            _areas.store[{slot.first, slot.second, region}] = regions[r].encode();
        }
    }
    // A reference area on every layer: a band 2 m wide around 3 m (plus 100 mm
    // per layer) on steps 300 to 500, placed by three vertices.
    for (int layer = 0; layer < _profile.layers(); ++layer) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        // The text starts with the layer digit, followed by 13 characters for each step: 1 + 801 *
        // 13 = 10414 in all.
        std::string text(1, kHex[layer & 0xF]);
        for (int step = kDefaultSensorFirstStep; step <= kDefaultSensorLastStep; ++step) {
            if (step < 300 || step > 500) {
                // Steps outside the band keep the same width, so a step's place in the text
                // follows from its number.
                text += "N000000000000";
                continue;
            }
            const int distance = 3000 + 100 * layer;
            char buffer[16];
            // On layer 0, step 300 gives "P0BB80AF00C80": distance 3000, limits 2800 and 3200.
            // Steps 300, 400 and 500 are the ones marked "P". The 13 characters and the terminator
            // fit the buffer.
            std::snprintf(buffer, sizeof buffer, "%c%04X%04X%04X", step % 100 == 0 ? 'P' : 'N', distance,
                          distance - 200, distance + 200);
            text += buffer;
        }
        _reference.layers[layer] = text;
    }
}

double DefaultSensor::_seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

void DefaultSensor::enablePassword(const EmulatorAes128::Block& key, std::string password) {
    // A second call replaces the checker, so the new one starts unauthenticated and without gated
    // headers, and a pointer obtained from password() earlier is no longer valid.
    _password = std::make_unique<EmulatorBluetoothAuth>(_emulator, key, std::move(password));
}

std::optional<SensorModelKind> DefaultSensor::modelFromName(std::string_view name) {
    std::string compact;
    // Hyphens and white space are dropped wherever they stand, so "krx-62 tbm" matches too. The
    // casts matter because isspace() and toupper() are undefined for negative char values.
    for (const char c : name) {
        if (c == '-' || std::isspace(static_cast<unsigned char>(c))) continue;
        compact.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    if (compact == "KRX62TBM") return SensorModelKind::krx62tbm;
    if (compact == "KRX62TBN") return SensorModelKind::krx62tbn;
    return std::nullopt;
}

std::string DefaultSensor::modelName(SensorModelKind model) {
    return model == SensorModelKind::krx62tbm ? "KRX-62TBM" : "KRX-62TBN";
}

// Replaces the lists as a whole, so it can run again on a model already in use. In the
// information, "B40", "320" and "190" are 2880, 800 and 400 in hexadecimal, the step constants
// above.
void DefaultSensor::describe(EmulatorModel& model, const SensorProfile& profile) {
    const SensorModelKind kind = profile.model;
    const bool bluetooth = kind == SensorModelKind::krx62tbn;
    // Type codes: "0" bit, "1" decimal, "2" hexadecimal, "5" text.
    model.information = {
        {"product_name", "5", modelName(kind)},
        {"serial_number", "5", bluetooth ? "EMU62N0001" : "EMU62M0001"},
        {"firmware_version", "5", "1.0.0"},
        {"current_status", "5", "normal"},
        {"current_state", "5", "protection mode"},
        {"uptime", "2", "0"},
        {"field_of_view", "2", "64"},
        {"num_steps", "2", "B40"},
        {"first_step", "2", "0"},
        {"last_step", "2", "320"},
        {"front_step", "2", "190"},
        {"min_range", "2", "A"},
        {"max_range", "2", "7530"},
        {"max_level", "2", "7530"},
        {"range_resolution", "2", "1"},
        {"max_areas", "1", std::to_string(profile.areas())},
        {"max_regions", "2", std::to_string(profile.regions())},
        {"area_max_range", "2", "2710"},
        {"motor_speed", "1", "1200"},
        {"supports_detached", "0", profile.populated ? "1" : "0"},
        {"auxiliary_outputs", "5", "Reference"},
        {"supports_multi_layer", "0", profile.multiLayer() ? "1" : "0"},
        {"number_of_layers", "2", std::to_string(profile.layers())},
        {"layer_mode", "2", "0"},
        {"supports_laser_off_area", "0", profile.laserOffArea() ? "1" : "0"},
        {"supports_reference_area", "0", "1"},
        {"supports_area_commit", "0", "1"},
        {"comm_interfaces", "5", bluetooth ? "ETHERNET;BLUETOOTH" : "ETHERNET"},
    };
    // Each key names an entry of the information list above.
    model.statusKeys = {"current_state", "current_status", "uptime"};
    model.protectionMode = true;
    // name, type, width (two hexadecimal digits), access, value
    model.sensorParameters = {
        {"invert_outputs", "0", "01", "U", "0"},
        {"reference_input_on", "0", "01", "U", "0"},
        {"meas_mode", "1", "01", "U", "1"},
    };
    // Added between the two halves of the list so that the remaining parameters keep the same
    // order for both models.
    if (bluetooth) model.sensorParameters.push_back({"bluetooth_signal_mode", "1", "01", "U", "1"});
    const std::vector<EmulatedParameter> rest = {
        {"udp_reply_addr", "5", "0C", "U", "192168000100"},
        {"layer_mode", "1", "01", "U", "0"},
        {"rain_filter_n", "2", "01", "U", "0"},
        {"scanmedian_filter_value", "1", "01", "U", "0"},
        {"irg_filter_on", "0", "01", "U", "0"},
        {"echo_select", "0", "01", "U", "1"},
        {"scan_skip_count", "2", "02", "U", "00"},
    };
    model.sensorParameters.insert(model.sensorParameters.end(), rest.begin(), rest.end());
    model.referenceParameters = {
        {"tolerance", "2", "04", "U", "0064"},
        {"on_delay", "2", "03", "U", "000"},
        {"off_delay", "2", "03", "U", "000"},
        {"minimum_detect_size", "2", "04", "U", "001E"},
    };
    // These are the values before any configuration; _populate() sets its own per area and region,
    // such as a detection size of "0028" (40) in place of "001E" (30).
    model.regionParameters = {
        {"on_delay", "2", "03", "U", "000"},
        {"off_delay", "2", "03", "U", "000"},
        {"hysteresis", "2", "02", "U", "00"},
        {"minimum_detect_size", "2", "04", "U", "001E"},
    };
    model.regionValues.clear();
    // Needs the lists above to be filled, because the results of find() are used unchecked. New
    // values keep the declared width: the tolerance goes from "0064" (100) to "00C8" (200), four
    // digits each.
    if (profile.populated) {
        // Rain filter Low, echo Last, close range sensitivity Low; tolerance 200 mm.
        EmulatorModel::find(model.sensorParameters, "rain_filter_n")->value = "2";
        EmulatorModel::find(model.sensorParameters, "echo_select")->value = "0";
        EmulatorModel::find(model.sensorParameters, "irg_filter_on")->value = "1";
        EmulatorModel::find(model.referenceParameters, "tolerance")->value = "00C8";
        EmulatorModel::find(model.referenceParameters, "on_delay")->value = "003";
    }
}

}  // namespace emulator
