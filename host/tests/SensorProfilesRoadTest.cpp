// The whole road against each sensor that exists: a single-layer and a three-layer
// sensor of both models, each already holding regions of every type, parameters
// that are not the defaults and a reference area. The real program (host window,
// data/app.so) runs in this process, driven through its widgets; the loopback
// sensor emulator stands on the sensor port. What each page shows is compared
// with what the emulator holds, after connecting, after writing and after reading
// back; a saved project is opened and saved again and both files are read with
// this test's own reading of the project format.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoroTask>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

#include "DefaultSensor.h"
#include "HostWindow.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/SideMenuKey.h"
#include "Page/Keys/StatusLabelKey.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/RootEditState.h"
#include "Page/Main/RootPage.h"
#include "RegionText.h"
#include "SensorEmulator.h"
#include "SensorProfile.h"
#include "support/ShellTestSupport.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "support/walk/ProgramWalkFixture.h"

using namespace hostwalk;
using emulator::RegionText;

namespace emulator {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// SensorProfile. A failing case then names its sensor instead of dumping the bytes of the
// parameter.
void PrintTo(const SensorProfile& profile, std::ostream* out) { *out << profile.name(); }
}  // namespace emulator

using emulator::SensorProfile;

namespace {

// The text a setting shows inside `scope`: its numeric field or its choice.
QString shownSetting(const QString& scope, const QString& id) {
    // Nothing here stops the test: a missing scope or field comes back as a text in angle
    // brackets. That text lands in the page map and fails the later comparison there, with the
    // name of what was not found.
    QWidget* parent = Screen::find(scope);
    if (!parent) return QStringLiteral("<no %1>").arg(scope);
    // The scope may itself be the setting, so its own object name is tried before its children.
    QWidget* item = parent->objectName() == id ? parent : parent->findChild<QWidget*>(id);
    // With no child of that name the whole scope is searched and the first field in it is read.
    // That suits a scope holding one setting, as the tolerance one is used; where a scope holds
    // several, the id has to match or a neighbour's value is returned.
    if (!item) item = parent;
    if (auto* field = item->findChild<QLineEdit*>(QStringLiteral("numericField"))) return field->text();
    // A choice is trimmed, a numeric field is not, so an expected choice is written without
    // surrounding blanks.
    if (auto* box = item->findChild<QComboBox*>(QStringLiteral("dropdown"))) return box->currentText().trimmed();
    return QStringLiteral("<no field %1 in %2>").arg(id, scope);
}

// --- what the emulator holds ----------------------------------------------------

// The region a sensor slot holds, decoded by the emulator's own reading.
RegionText held(emulator::SensorEmulator& sensor, int area, int layer, int region) {
    const auto text = RegionText::decode(sensor.defaultSensor()->areas().regionText(area, layer, region));
    // A slot whose text does not decode is handed on as a default RegionText, so callers compare
    // it like any other region and need no check of their own.
    return text ? *text : RegionText{};
}

// A region counts as empty when it is an unshifted polygon with no point away from the origin.
// (0,0),(0,0) is empty and so is a polygon without points, as the loop then finds nothing; the
// same points with a shift are not.
bool isEmpty(const RegionText& region) {
    if (region.type != 'P' || region.shifted()) return false;
    for (const auto& point : region.points) {
        if (point != RegionText::Point{0, 0}) return false;
    }
    return true;
}

// Keeps the first of equal points and the order of the rest, also when the repeats are not
// neighbours: (0,0),(10,0),(10,0),(0,10),(0,0) becomes (0,0),(10,0),(0,10). Polygons are compared
// in this form, so a point the sensor's text repeats, such as a closing one, is no difference.
std::vector<RegionText::Point> distinct(const std::vector<RegionText::Point>& points) {
    std::vector<RegionText::Point> result;
    for (const auto& p : points) {
        if (std::find(result.begin(), result.end(), p) == result.end()) result.push_back(p);
    }
    return result;
}

// A difference between a region the program holds and the one the emulator holds, or "".
std::string compareRegion(const qor::RegionRecord& shown, const RegionText& stored) {
    // This has to come before the type switch. An empty polygon would otherwise reach the polygon
    // case, where its zero points shrink to the single point (0,0) and would be compared with the
    // vertices of a default region.
    if (isEmpty(stored)) return shown.isDefault() ? "" : "not empty";
    // The shift is compared for every shape that is not empty, ahead of the shape itself, so a
    // region that is wrong in both reports the shift only.
    if (shown.shiftX() != stored.shiftX || shown.shiftY() != stored.shiftY) {
        return "shift " + std::to_string(shown.shiftX()) + "," + std::to_string(shown.shiftY()) + " where the sensor holds " +
               std::to_string(stored.shiftX) + "," + std::to_string(stored.shiftY);
    }
    switch (stored.type) {
    case 'P': {
        const auto* polygon = shown.as<qor::RegionPolygonRecord>();
        // Both the record's class and its type have to say polygon. The vertices are then compared
        // as ordered lists, so the same outline begun at another corner counts as different.
        if (!polygon || shown.type() != qor::RegionType::polygon) return "not a polygon";
        std::vector<RegionText::Point> points;
        for (const auto& p : polygon->vertices()) points.emplace_back(p.x, p.y);
        return points == distinct(stored.points) ? "" : "other polygon points";
    }
    case 'F':
        // Only the type is compared for a free region; its outline is not looked at here.
        return shown.type() == qor::RegionType::free ? "" : "not a free region";
    case 'R': {
        const auto* rect = shown.as<qor::RegionRectRecord>();
        if (!rect) return "not a rectangle";
        // Two opposite corners describe the rectangle, and their order matters: the same rectangle
        // given by its corners the other way round is a difference. The stored text must have
        // decoded to at least two points, as they are indexed without a check.
        return RegionText::Point{rect->vertex1().x, rect->vertex1().y} == stored.points[0] &&
                       RegionText::Point{rect->vertex2().x, rect->vertex2().y} == stored.points[1]
                   ? ""
                   : "other rectangle corners";
    }
    case 'A': {
        const auto* arc = shown.as<qor::RegionArcRecord>();
        if (!arc) return "not an arc";
        // The sensor's angles are whole thousandths of the program's unit, so 45.5 in the program
        // has to match 45500. Rounding rather than cutting keeps a floating value such as
        // 45499.9999 from missing by one.
        return std::lround(arc->radius()) == stored.radius && std::lround(arc->startAngle() * 1000) == stored.startAngle &&
                       std::lround(arc->endAngle() * 1000) == stored.endAngle
                   ? ""
                   : "other arc";
    }
    default: {
        const auto* dependent = shown.as<qor::RegionDependentRecord>();
        // L and N have types of their own and whatever letter is left is taken as a ratio region.
        // A new letter on the sensor therefore needs a case here, or it is expected to be of the
        // ratio type. Of these shapes only the offset is compared.
        const qor::RegionType type = stored.type == 'L'   ? qor::RegionType::straight
                                     : stored.type == 'N' ? qor::RegionType::fan
                                                          : qor::RegionType::ratio;
        if (!dependent || shown.type() != type) return std::string("not of type ") + stored.type;
        return dependent->offset() == stored.offset ? "" : "offset " + std::to_string(dependent->offset());
    }
    }
}

// Null while there is no main window or it holds no root page. The test runs the program several
// times, so callers ask again each time and check the answer instead of keeping the pointer.
app::RootPage* rootPage() {
    QWidget* window = Screen::mainWindow();
    return window ? window->findChild<app::RootPage*>() : nullptr;
}

// Every region of every area and layer as the area editor holds it, compared with
// the emulator; the differences, one per line.
QStringList compareAreas(emulator::SensorEmulator& sensor, const SensorProfile& profile, const char* when) {
    QStringList differences;
    app::RootPage* root = rootPage();
    // Returned as a difference, not as an empty list, because an empty list means that everything
    // matched.
    if (!root) return {QStringLiteral("no root page")};
    const app::LayerDrawRecordNotifier& model = root->editState().areaModel();
    // On a profile with a laser-off area, area 0 is left out and the comparison begins at area 1.
    // The project-section and held-region comparisons below begin at the same place, so the three
    // cover the same slots.
    for (int area = profile.laserOffArea() ? 1 : 0; area < profile.areas(); ++area) {
        for (int layer = 0; layer < profile.layers(); ++layer) {
            const qor::LayerRecord shown = model.editData(area, layer);
            for (int region = 0; region < profile.regions(); ++region) {
                const RegionText stored = held(sensor, area, layer, region);
                // The length is checked before the record is indexed: a layer that holds fewer
                // regions than the profile reports each absent one as missing instead of reading
                // past its end.
                const std::string difference =
                    region < shown.length() ? compareRegion(*shown[region], stored) : std::string("missing");
                if (!difference.empty()) {
                    differences << QStringLiteral("%1: area %2 layer %3 region %4 (%5): %6")
                                       .arg(QString::fromLatin1(when))
                                       .arg(area)
                                       .arg(layer)
                                       .arg(region)
                                       .arg(QLatin1Char(stored.type))
                                       .arg(QString::fromStdString(difference));
                }
            }
        }
    }
    return differences;
}

// --- the project format, read by this test ----------------------------------------

std::uint16_t crc16CcittFalse(const QByteArray& bytes) {
    // The register starts at 0xFFFF, takes each byte at its high end and shifts left through the
    // polynomial 0x1021, with no reflection and no final inversion. The nine characters 123456789
    // give 0x29B1, the usual check value of this variant; no bytes at all give 0xFFFF.
    std::uint16_t crc = 0xFFFF;
    for (const char byte : bytes) {
        // The byte goes through unsigned char because plain char may be signed: 0xC3 would
        // otherwise widen to a negative number before the shift.
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(byte) << 8);
        // The shift is done in int, so each step is cut back to 16 bits; the bit shifted out is
        // the one tested against 0x8000 beforehand.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

// A project file's sections by header, in file order, and whether its checksum holds.
struct ProjectText {
    // Kept beside the map because the map sorts its keys and loses the order of the file. A header
    // that occurs twice is listed twice here, while its lines run together under one key.
    QStringList order;
    std::map<QString, QStringList> sections;
    // Stays false when the file has no checksum section, so a cut-off file fails the check instead
    // of passing for want of anything to compare.
    bool checksumHolds = false;
};

// Finds the checksum, checks it over the raw bytes, then splits the covered text into sections.
// The check works on bytes because decoding to text first could change what is summed.
ProjectText readProject(const QByteArray& bytes) {
    ProjectText project;
    // The last occurrence is taken, so an earlier line of the same text inside another section
    // does not cut the file short.
    const int at = bytes.lastIndexOf("[Checksum]\n");
    if (at < 0) return project;
    // The header with its line end is 11 bytes, and it belongs to the covered part: the sum runs
    // over everything up to and including that line end.
    const QByteArray covered = bytes.left(at + 11);
    // The rest of the file has to be exactly four upper-case hexadecimal digits, with no line end
    // after them. A sum of 0x2B is expected as 002B.
    project.checksumHolds =
        bytes.mid(at + 11) == QByteArray::number(crc16CcittFalse(covered), 16).toUpper().rightJustified(4, '0');
    QString current;
    // Only the covered part is split, so the digits of the checksum never appear as a line. As
    // that part ends in a line end, the checksum section holds one empty line.
    for (const QString& line : QString::fromUtf8(covered).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            current = line;
            project.order << line;
            continue;
        }
        // Lines ahead of the first header belong to no section and are dropped.
        if (!current.isEmpty()) project.sections[current] << line;
    }
    return project;
}

// One region line's fields by key.
std::map<QString, QString> fieldsOf(const QString& line) {
    // Type=2:Shift=0,5:OnDelay=10 gives Type as 2, Shift as 0,5 and OnDelay as 10. Each part is
    // cut at its first equals sign, and a key that comes twice keeps its last value.
    std::map<QString, QString> fields;
    for (const QString& part : line.split(QLatin1Char(':'))) {
        const int equals = part.indexOf(QLatin1Char('='));
        // Above zero, not at least zero: a part without an equals sign gives -1 and one without a
        // key gives 0, and both are passed over.
        if (equals > 0) fields[part.left(equals)] = part.mid(equals + 1);
    }
    return fields;
}

// 0,0|100,50 gives two points. A piece that is not a pair is dropped and a number that does not
// parse reads as 0, so a damaged line shows up as different points in the comparison, not as an
// error here.
std::vector<RegionText::Point> pointsOf(const QString& text) {
    std::vector<RegionText::Point> points;
    if (text.isEmpty()) return points;
    for (const QString& pair : text.split(QLatin1Char('|'))) {
        const auto xy = pair.split(QLatin1Char(','));
        if (xy.size() == 2) points.emplace_back(xy[0].toInt(), xy[1].toInt());
    }
    return points;
}

// The differences between the [Areas] section and the regions the emulator holds.
QStringList compareAreaSection(const QStringList& lines, emulator::SensorEmulator& sensor, const SensorProfile& profile) {
    QStringList differences;
    // (area, layer) -> region lines, as the file numbers them.
    std::map<std::pair<int, int>, QStringList> layers;
    // No area is open yet: region lines ahead of the first Area line are ignored until this
    // becomes 0 or more.
    int area = -1;
    int layer = 0;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("Area="))) {
            area = line.mid(5).toInt();
            // Each area starts again on layer 0, so the regions of an area without Layer lines are
            // filed under layer 0 and not under the last layer of the area before.
            layer = 0;
        } else if (line.startsWith(QStringLiteral("Layer="))) {
            layer = line.mid(6).toInt();
        } else if (!line.isEmpty() && area >= 0) {
            layers[{area, layer}] << line;
        }
    }
    const auto& values = sensor.model();
    for (int a = profile.laserOffArea() ? 1 : 0; a < profile.areas(); ++a) {
        for (int l = 0; l < profile.layers(); ++l) {
            // Indexing makes an empty list for a layer the file does not mention, and each of its
            // regions is then reported as having no line.
            const QStringList regionLines = layers[{a, l}];
            for (int r = 0; r < profile.regions(); ++r) {
                const RegionText stored = held(sensor, a, l, r);
                const QString where = QStringLiteral("area %1 layer %2 region %3 (%4)").arg(a).arg(l).arg(r).arg(QLatin1Char(stored.type));
                // Regions carry no number in this reading: the position of a line within its layer
                // is the region's index. One lost line therefore shifts the following ones and
                // shows as several differences.
                if (r >= regionLines.size()) {
                    differences << where + QStringLiteral(": no line");
                    continue;
                }
                // Not const, because reading an absent key puts an empty text under it. A field
                // missing from the line is then compared as empty and fails the checks below.
                auto fields = fieldsOf(regionLines[r]);
                const auto points = pointsOf(fields[QStringLiteral("Points")]);
                const QString shift = QStringLiteral("%1,%2").arg(stored.shiftX).arg(stored.shiftY);
                // On a multi-layer sensor the delay is a value of the area's region, shared by its
                // layers and held in hexadecimal: 00B is 11. On a single-layer sensor it is part
                // of the region's own text. The file has it in decimal in both cases.
                const int onDelay = profile.multiLayer() ? std::stoi(values.regionValue(a, r, "on_delay"), nullptr, 16) : stored.onDelay;
                QString expectedType;
                bool shapeHolds = true;
                switch (stored.type) {
                case 'P':
                    expectedType = QStringLiteral("3");
                    // An empty polygon may be written with no point or with a single one. Other
                    // polygons must list the distinct points in the sensor's order.
                    shapeHolds = isEmpty(stored) ? points.size() <= 1 : points == distinct(stored.points);
                    break;
                case 'F':
                    expectedType = QStringLiteral("3");
                    // A free region has the same type number in the file as a polygon. Its outline
                    // is not compared point by point; it only has to have more than 30 points.
                    shapeHolds = points.size() > 30;
                    break;
                case 'R': {
                    expectedType = QStringLiteral("2");
                    const auto [x1, y1] = stored.points[0];
                    const auto [x2, y2] = stored.points[1];
                    // The sensor keeps two corners, the file all four, going round: (0,0) and
                    // (100,50) are expected as (0,0),(0,50),(100,50),(100,0).
                    shapeHolds = points == std::vector<RegionText::Point>{{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
                    break;
                }
                case 'A':
                    expectedType = QStringLiteral("1");
                    // The angles go from whole thousandths to a text with three decimals: radius
                    // 2000 with angles -45000 and 225000 is expected as 2000,-45.000,225.000. As
                    // texts are compared, a file with fewer decimals would not match.
                    shapeHolds = fields[QStringLiteral("Shape")] == QStringLiteral("%1,%2,%3")
                                                                       .arg(stored.radius)
                                                                       .arg(stored.startAngle / 1000.0, 0, 'f', 3)
                                                                       .arg(stored.endAngle / 1000.0, 0, 'f', 3);
                    break;
                default:
                    expectedType = stored.type == 'N' ? QStringLiteral("17") : stored.type == 'L' ? QStringLiteral("18") : QStringLiteral("19");
                    // The offset is looked for as the second coordinate of the first point. The
                    // emptiness test comes first because front on an empty list is undefined; the
                    // other points are not checked.
                    shapeHolds = !points.empty() && points.front().second == stored.offset;
                    break;
                }
                if (fields[QStringLiteral("Type")] != expectedType || fields[QStringLiteral("Shift")] != shift || !shapeHolds ||
                    fields[QStringLiteral("OnDelay")] != QString::number(onDelay)) {
                    // One difference stands for whichever of type, shift, delay or shape failed.
                    // It carries the file's line, cut to 160 characters, from which the wrong
                    // field can be read.
                    differences << where + QStringLiteral(": ") + regionLines[r].left(160);
                }
            }
        }
    }
    return differences;
}

// Every region the emulator holds, as its own reading decodes it, keyed by area, layer and
// region; a region without ranges (never written) has zero ranges on every step, and an empty
// polygon is one form whatever its points.
using HeldRegions = std::map<std::tuple<int, int, int>, std::string>;

HeldRegions heldRegions(emulator::SensorEmulator& sensor, const SensorProfile& profile) {
    // The step count is that of the reference area the emulator holds, and it gives the length of
    // the zero ranges put in for a slot without any.
    const int steps = sensor.defaultSensor()->reference().stepCount;
    HeldRegions regions;
    for (int area = profile.laserOffArea() ? 1 : 0; area < profile.areas(); ++area) {
        for (int layer = 0; layer < profile.layers(); ++layer) {
            for (int region = 0; region < profile.regions(); ++region) {
                RegionText text = held(sensor, area, layer, region);
                // Without this a slot that was never written and one written with zeros would
                // differ, though both describe the same region.
                if (text.ranges.empty()) text.ranges.assign(static_cast<std::size_t>(steps), {0, 0});
                if (isEmpty(text)) text.points.clear();
                // Encoded again from the decoded fields, not copied from the store, so two texts
                // that decode alike compare equal however they were spelled.
                regions[{area, layer, region}] = text.encode();
            }
        }
    }
    return regions;
}

// Goes through the expected slots only, so one found only on the shown side is not reported. Both
// sides come from heldRegions with the same profile and thus have the same keys.
QStringList compareHeld(const HeldRegions& shown, const HeldRegions& expected) {
    QStringList differences;
    for (const auto& [key, text] : expected) {
        const auto it = shown.find(key);
        const std::string got = it != shown.end() ? it->second : std::string("<none>");
        if (got == text) continue;
        const auto [area, layer, region] = key;
        differences << QStringLiteral("area %1 layer %2 region %3: %4 where %5 was written")
                           .arg(area)
                           .arg(layer)
                           .arg(region)
                           .arg(QString::fromStdString(got).left(80), QString::fromStdString(text).left(80));
    }
    return differences;
}

// A parameter the emulator holds, as the decimal (or text) a project file carries.
QString fileValueOf(const emulator::EmulatedParameter& parameter) {
    // Type 5 is compared as text as it stands. Type 2 is read as hexadecimal and the others as
    // decimal, so 00B of type 2 becomes 11, and leading zeros vanish in both.
    if (parameter.type == "5") return QString::fromStdString(parameter.value);
    bool ok = false;
    const qlonglong value = QString::fromStdString(parameter.value).toLongLong(&ok, parameter.type == "2" ? 16 : 10);
    // A value that is no number is put in angle brackets, so it cannot match a number in the file
    // and the difference shows what the sensor held.
    return ok ? QString::number(value) : QStringLiteral("<%1>").arg(QString::fromStdString(parameter.value));
}

// The name=value lines of a section against the emulator's parameters of those names; lines
// that name no parameter of the list (reference steps, empty lines) are not compared.
QStringList compareParameters(const QStringList& lines, const std::vector<emulator::EmulatedParameter>& parameters) {
    QStringList differences;
    // The walk goes from the file to the sensor: a parameter the file leaves out is not noticed
    // here. The values the test depends on are looked for by name elsewhere.
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) continue;
        const std::string name = line.left(equals).toStdString();
        const auto found = std::find_if(parameters.begin(), parameters.end(),
                                        [&name](const emulator::EmulatedParameter& p) { return p.name == name; });
        if (found == parameters.end()) continue;
        if (fileValueOf(*found) != line.mid(equals + 1)) differences << line + QStringLiteral(" where the sensor holds ") + fileValueOf(*found);
    }
    return differences;
}

// The reference layers of a [ReferenceArea] section against the emulator's, layer by layer.
QStringList compareReferenceLayers(const QStringList& lines, emulator::SensorEmulator& sensor, const SensorProfile& profile) {
    QStringList steps;
    // The steps lines carry no layer number; the order in which they stand gives it, the first one
    // being layer 0.
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("steps="))) steps << line.mid(6);
    }
    QStringList differences;
    if (steps.size() != profile.layers()) differences << QStringLiteral("%1 reference layers in the file").arg(steps.size());
    auto& layers = sensor.defaultSensor()->reference().layers;
    // Bounded by the lines found as well, since a wrong count is already reported above and the
    // loop must not index past the list.
    for (int layer = 0; layer < profile.layers() && layer < steps.size(); ++layer) {
        // Looked up with find and not by indexing, which would add an empty layer to the
        // emulator's own map and change what later comparisons see.
        const auto it = layers.find(layer);
        const QString held = it != layers.end() ? QString::fromStdString(it->second) : QStringLiteral("<none>");
        // The case of the letters is ignored, so the same digits written as a or A are equal.
        if (held.compare(steps[layer], Qt::CaseInsensitive) != 0) differences << QStringLiteral("reference layer %1").arg(layer);
    }
    return differences;
}

// The preview rows of the area editor that show a mark (edited or error), by key.
QStringList markedPreviewRows(const SensorProfile& profile) {
    // An empty result says two things: each row exists and none is marked. A row or label that is
    // missing is listed with the mark <no row>.
    QStringList marked;
    // Begins at area 0 even on a profile with a laser-off area, unlike the region comparisons: the
    // list is expected to have a row for that area too.
    for (int area = 0; area < profile.areas(); ++area) {
        for (int layer = 0; layer < profile.layers(); ++layer) {
            const QString key = QStringLiteral("areaPreview.row.%1.%2").arg(area).arg(layer);
            QWidget* row = Screen::find(key);
            auto* label = row ? row->findChild<QLabel*>() : nullptr;
            const QString mark = label ? label->property("editState").toString() : QStringLiteral("<no row>");
            if (mark != QStringLiteral("transparent")) marked << key + QStringLiteral(" ") + mark;
        }
    }
    return marked;
}

// --- the test -----------------------------------------------------------------------

class SensorProfilesRoadTest : public ProgramWalkFixture, public ::testing::WithParamInterface<SensorProfile> {
protected:
    void SetUp() override {
        // A failure in the base set-up returns from here, so the profile is not installed on a
        // fixture that is only half ready.
        ASSERT_NO_FATAL_FAILURE(ProgramWalkFixture::SetUp());
        sensor.installDefaultSensor(GetParam());
        // Pictures of this road are named after the sensor, apart from the walk's.
        QString name = QString::fromStdString(GetParam().name());
        // A sensor name with blanks would give picture names with blanks; a name such as A B leads
        // to the prefix road-A-B-.
        name.replace(QLatin1Char(' '), QLatin1Char('-'));
        shots = Shots(QStringLiteral("road-") + name + QLatin1Char('-'));
    }

    std::string sensorValue(const char* name) {
        // Returns an empty text for a parameter the emulator does not have, which then fails the
        // comparison with the expected value.
        const auto* parameter = emulator::EmulatorModel::find(sensor.model().sensorParameters, name);
        return parameter ? parameter->value : std::string();
    }
};

// What each page shows, by page and item.
using Shown = std::map<QString, QString>;

// The region-parameter page (multi-layer sensors), the sensor-parameter page and
// the reference page, as they show area 0's first region and the parameters.
QCoro::Task<bool> readPages(Walk& walk, const Shots& shots, const SensorProfile& profile, Shown& shown) {
    const app::SideMenuKey side;
    // Picks the page among those under the same side-menu entry. A multi-layer sensor has region
    // parameters at 0 and sensor parameters at 1; on a single-layer sensor the sensor parameters
    // move up to 0. The increment in the first visit brings this about.
    int parameterButton = 0;
    if (profile.multiLayer()) {
        if (!co_await visit(walk, side.parameters(), QStringLiteral("regionParameter"), shots,
                            QStringLiteral("region-parameters"), parameterButton++)) {
            // The map may be filled only in part on a false return, so callers end their run
            // instead of using it.
            co_return false;
        }
        for (const char* id : {"on_delay", "off_delay", "hysteresis", "minimum_detect_size"}) {
            shown[QStringLiteral("region.") + id] = shownSetting(QStringLiteral("regionParameter.row.0"), id);
        }
    }
    if (!co_await visit(walk, side.parameters(), QStringLiteral("sensorParameter"), shots,
                        QStringLiteral("sensor-parameters"), parameterButton)) {
        co_return false;
    }
    for (const char* id : {"rain_filter_n", "echo_select", "irg_filter_on"}) {
        shown[QStringLiteral("sensor.") + id] = shownSetting(QStringLiteral("sensorParameter"), id);
    }
    // The reference page is entry 1 under the editor button; the area editor is reached through
    // the same button without an index.
    if (!co_await visit(walk, side.editor(), QStringLiteral("referencePage"), shots, QStringLiteral("reference"), 1)) {
        co_return false;
    }
    shown[QStringLiteral("reference.tolerance")] = shownSetting(QStringLiteral("referencePage.parameter.tolerance"), QStringLiteral("tolerance"));
    co_return true;
}

// What the pages must show of the populated sensor, with `rain` the rain filter's text.
Shown expectedPages(const SensorProfile& profile, const QString& rain) {
    // These are the texts the pages display, not the values on the wire: Last and Low here belong
    // to the stored echo_select 0 and irg_filter_on 1 that the test checks later. Only the rain
    // filter changes during the test, hence the argument.
    Shown shown{{QStringLiteral("sensor.rain_filter_n"), rain},
                {QStringLiteral("sensor.echo_select"), QStringLiteral("Last")},
                {QStringLiteral("sensor.irg_filter_on"), QStringLiteral("Low")},
                {QStringLiteral("reference.tolerance"), QStringLiteral("200")}};
    if (profile.multiLayer()) {
        // Delays are shown as scans: the value plus one.
        shown[QStringLiteral("region.on_delay")] = QStringLiteral("11");
        // The populated on delay is 00A, which is 10 and shows as 11. An off delay shown as 6 is a
        // stored 5 by the same rule.
        shown[QStringLiteral("region.off_delay")] = QStringLiteral("6");
        shown[QStringLiteral("region.hysteresis")] = QString::fromUtf8("Low ― 3.125%");
        shown[QStringLiteral("region.minimum_detect_size")] = QStringLiteral("40");
    }
    return shown;
}

// Joins a list into one text, so that comparing it with an empty text prints the differences
// themselves when it fails. Each entry starts with a line end and two blanks, which is why the
// expected messages in the tests begin that way.
std::string lines(const QStringList& list) {
    std::string text;
    for (const QString& line : list) text += "\n  " + line.toStdString();
    return text;
}

// The map is sorted by key, so two sets of pages compare equal whatever order the pages were
// visited in.
std::string describe(const Shown& shown) {
    std::string text;
    for (const auto& [key, value] : shown) text += "\n  " + key.toStdString() + " = " + value.toStdString();
    return text;
}

// Runs the program twice. The first run connects, compares, edits, writes, reads back and saves;
// the second opens the saved file with the sensor stopped and saves it under another name. The
// emulator is the measure throughout, and at the end the first file is checked against it too.
TEST_P(SensorProfilesRoadTest, ConnectReadShowEditWriteReadBackSaveOpenSave) {
    const SensorProfile profile = GetParam();
    Walk walk(files.path());
    const app::InitialOperationKey operation;
    const app::SideMenuKey side;
    const QString first = walk.path(QStringLiteral("first.plom"));
    const QString second = walk.path(QStringLiteral("second.plom"));

    // What the runs see is gathered here and judged after runProgram returns. The fatal assertions
    // contain a plain return, which a coroutine may not have, so inside the runs a failed step
    // ends with co_return instead.
    QStringList connectMessages;
    QStringList areaDifferences;
    Shown afterConnect;
    QStringList writeMessages;
    Shown afterWrite;
    QStringList readMessages;
    Shown afterRead;
    QStringList saveMessages;
    QStringList closeQuestions;

    // First run: connect, compare, edit, write, compare, read back, compare, save.
    const auto firstRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.connectSensor())) co_return;
        if (!co_await connectTo(walk, QStringLiteral("127.0.0.1"), shots)) co_return;
        // The emulator keeps the lines it received, and lines with this header are the test's sign
        // that the program is asking for scans. The header differs between multi-layer and
        // single-layer sensors.
        const char* scanHeader = profile.multiLayer() ? "cGT" : "GT";
        // The label alone could show before a scan has been asked for, so both the online status
        // and a scan request at the sensor are needed.
        const auto measuring = [&] {
            return Screen::find(app::StatusLabelKey().online().value()) != nullptr &&
                   !sensor.linesWithHeader(scanHeader).empty();
        };
        if (!co_await answerUntil(walk, measuring, &connectMessages)) co_return;

        // The area editor holds what the sensor holds, also after choosing areas in its preview list;
        // the first area is chosen again, so the region parameters below are the first area's.
        if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), shots, QStringLiteral("area-editor"))) co_return;
        areaDifferences << compareAreas(sensor, profile, "after connect");
        const int firstArea = profile.laserOffArea() ? 1 : 0;
        for (const int area : {firstArea, firstArea + 1, firstArea}) {
            QWidget* cell = nullptr;
            const auto present = [&] {
                // The search stores its result in cell as well as testing it, so once the wait
                // succeeds the widget is at hand for the click.
                return (cell = Screen::find(QStringLiteral("areaPreview.row.%1.0").arg(area))) != nullptr;
            };
            if (!co_await Walk::until(present)) co_return walk.fail(QStringLiteral("no preview entry for area %1").arg(area));
            QTest::mouseClick(cell, Qt::LeftButton);
            QStringList messages;
            // The condition holds from the start; the call is there to collect and answer any
            // message the click brought up. None is expected, and one that comes is recorded
            // without ending the run.
            if (!co_await answerUntil(walk, [] { return true; }, &messages)) co_return;
            if (!messages.isEmpty()) ADD_FAILURE() << "choosing area " << area << " said: " << messages.join('/').toStdString();
            if (!Screen::mainWindow()) {
                co_return walk.fail(QStringLiteral("the program ended when area %1 was chosen").arg(area));
            }
        }
        if (!co_await readPages(walk, shots, profile, afterConnect)) co_return;

        // Edit: the rain filter to High on the sensor-parameter page; on a multi-layer
        // sensor the first region's on delay one step up on the region-parameter page.
        if (profile.multiLayer()) {
            if (!co_await visit(walk, side.parameters(), QStringLiteral("regionParameter"), shots,
                                QStringLiteral("region-parameters"), 0)) {
                co_return;
            }
            QWidget* row = Screen::find(QStringLiteral("regionParameter.row.0"));
            QWidget* item = row ? row->findChild<QWidget*>(QStringLiteral("on_delay")) : nullptr;
            auto* up = item ? item->findChild<QAbstractButton*>(QStringLiteral("numericUp")) : nullptr;
            if (!up) co_return walk.fail(QStringLiteral("no on delay up button"));
            // One step takes the stored delay from 10 to 11, so the page is later expected to show
            // 12 and the sensor to hold 00B.
            up->click();
        }
        if (!co_await visit(walk, side.parameters(), QStringLiteral("sensorParameter"), shots,
                            QStringLiteral("sensor-parameters"), profile.multiLayer() ? 1 : 0)) {
            co_return;
        }
        QWidget* sensorPage = Screen::find(QStringLiteral("sensorParameter"));
        QWidget* rainItem = sensorPage ? sensorPage->findChild<QWidget*>(QStringLiteral("rain_filter_n")) : nullptr;
        auto* rain = rainItem ? rainItem->findChild<QComboBox*>(QStringLiteral("dropdown")) : nullptr;
        // Stays -1 both when the drop-down is missing and when it has no such choice; the message
        // below tells the two apart by listing what was found.
        int high = -1;
        for (int i = 0; rain && i < rain->count(); ++i) {
            if (rain->itemText(i).trimmed() == QStringLiteral("High")) high = i;
        }
        if (high < 0) {
            QStringList choices;
            for (int i = 0; rain && i < rain->count(); ++i) choices << rain->itemText(i);
            co_return walk.fail(QStringLiteral("no rain filter choice High (item %1, choices %2)")
                                    .arg(rainItem ? QStringLiteral("found") : QStringLiteral("missing"), choices.join(QLatin1Char(','))));
        }
        rain->setCurrentIndex(high);
        // Setting the index from code does not emit activated, which Qt sends only for a choice
        // made by the user. It is emitted by hand so that whatever listens for a user's choice
        // hears of it.
        emit rain->activated(high);

        // Counted before the button is pressed. Scan lines from before the write are still in the
        // emulator's record, so only a higher count shows that measuring went on afterwards.
        const std::size_t scansBefore = sensor.linesWithHeader(scanHeader).size();
        if (!co_await press(walk, QStringLiteral("toolBar.sensor.writeAll"))) co_return;
        const auto written = [&] {
            // Both parts are needed: the message tells that the write has ended, the new scan line
            // that the program is measuring again before the pages are read.
            return !writeMessages.isEmpty() && sensor.linesWithHeader(scanHeader).size() > scansBefore;
        };
        if (!co_await answerUntil(walk, written, &writeMessages)) co_return;
        areaDifferences << compareAreas(sensor, profile, "after Write All");
        if (!co_await readPages(walk, shots, profile, afterWrite)) co_return;

        const std::size_t readsBefore = sensor.linesWithHeader(profile.multiLayer() ? "cAR" : "AR").size();
        const std::size_t scansBeforeRead = sensor.linesWithHeader(scanHeader).size();
        if (!co_await press(walk, QStringLiteral("toolBar.sensor.readAll"))) co_return;
        const auto read = [&] {
            // Reading brings no success message to wait for, so the end is seen at the sensor:
            // area read requests beyond the earlier count, then scans beyond theirs.
            return sensor.linesWithHeader(profile.multiLayer() ? "cAR" : "AR").size() > readsBefore &&
                   sensor.linesWithHeader(scanHeader).size() > scansBeforeRead;
        };
        if (!co_await answerUntil(walk, read, &readMessages)) co_return;
        areaDifferences << compareAreas(sensor, profile, "after Read All");
        if (!co_await readPages(walk, shots, profile, afterRead)) co_return;

        if (!co_await press(walk, QStringLiteral("toolBar.file.saveAs"))) co_return;
        if (!co_await walk.answerFileDialog(first)) co_return;
        // The file can exist before the program has said how saving went, so the wait also asks
        // for the message.
        if (!co_await answerUntil(walk, [&] { return QFile::exists(first) && !saveMessages.isEmpty(); }, &saveMessages)) {
            co_return;
        }
        co_await quit(walk, &closeQuestions);
    };
    EXPECT_EQ(runProgram(firstRun), 0);
    // Fatal, unlike the exit code above: after a broken walk the collected lists are incomplete
    // and comparing them would only add misleading failures.
    ASSERT_FALSE(walk.failed());

    EXPECT_EQ(lines(connectMessages), "") << "connecting with nothing edited asks nothing";
    EXPECT_EQ(lines(areaDifferences), "");
    EXPECT_EQ(describe(afterConnect), describe(expectedPages(profile, QStringLiteral("Low")))) << "pages after connecting";
    EXPECT_EQ(lines(writeMessages), "\n  Successfully wrote the all settings.");
    // The sensor holds the edits, and the pages show what it holds.
    EXPECT_EQ(sensorValue("rain_filter_n"), "3");
    EXPECT_EQ(sensorValue("echo_select"), "0");
    EXPECT_EQ(sensorValue("irg_filter_on"), "1");
    Shown edited = expectedPages(profile, QStringLiteral("High"));
    if (profile.multiLayer()) {
        EXPECT_EQ(sensor.model().regionValue(0, 0, "on_delay"), "00B");
        // The neighbouring region keeps its 00A, which shows that the edit reached the first
        // region alone.
        EXPECT_EQ(sensor.model().regionValue(0, 1, "on_delay"), "00A");
        edited[QStringLiteral("region.on_delay")] = QStringLiteral("12");
    }
    EXPECT_EQ(describe(afterWrite), describe(edited)) << "pages after Write All";
    EXPECT_EQ(describe(afterRead), describe(edited)) << "pages after Read All";
    EXPECT_EQ(lines(saveMessages), "\n  Project is saved successfully.");
    EXPECT_EQ(lines(closeQuestions), "") << "closing after writing and saving asks nothing";

    // Second run, without the sensor: the project opened shows what was saved, and
    // saved again it gives the same bytes.
    sensor.stop();
    QStringList openDifferences;
    Shown afterOpen;
    QStringList secondSaveMessages;
    const auto secondRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.openProject())) co_return;
        if (!co_await walk.answerFileDialog(first)) co_return;
        QStringList messages;
        if (!co_await answerUntil(walk, [] { return Screen::find(QStringLiteral("statusBar")) != nullptr; }, &messages)) {
            co_return;
        }
        if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), shots, QStringLiteral("area-editor-opened"))) {
            co_return;
        }
        // The emulator no longer answers, but what it holds is still in this process, so the
        // opened project is compared with the very regions it was saved from.
        openDifferences << compareAreas(sensor, profile, "after opening");
        if (!co_await readPages(walk, shots, profile, afterOpen)) co_return;
        if (!co_await press(walk, QStringLiteral("toolBar.file.saveAs"))) co_return;
        if (!co_await walk.answerFileDialog(second)) co_return;
        const auto savedAgain = [&] { return QFile::exists(second) && !secondSaveMessages.isEmpty(); };
        if (!co_await answerUntil(walk, savedAgain, &secondSaveMessages)) co_return;
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(secondRun), 0);
    ASSERT_FALSE(walk.failed());
    EXPECT_EQ(lines(openDifferences), "");
    EXPECT_EQ(describe(afterOpen), describe(edited)) << "pages after opening the project";

    QFile firstFile(first);
    QFile secondFile(second);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(secondFile.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = firstFile.readAll();
    const QByteArray secondBytes = secondFile.readAll();
    if (firstBytes != secondBytes) {
        const QList<QByteArray> a = firstBytes.split('\n');
        const QList<QByteArray> b = secondBytes.split('\n');
        // Stops at the first line that differs, or at the end of the shorter file, where one side
        // is then shown as <end>. Counting is from 0, hence the plus one in the message.
        qsizetype line = 0;
        while (line < a.size() && line < b.size() && a[line] == b[line]) ++line;
        ADD_FAILURE() << "saved, opened and saved again, the project changed from line " << line + 1 << ":\n  "
                      << (line < a.size() ? a[line].left(200).toStdString() : "<end>") << "\n  became\n  "
                      << (line < b.size() ? b[line].left(200).toStdString() : "<end>");
    }

    // The saved file as this test reads the format.
    const ProjectText project = readProject(firstBytes);
    EXPECT_TRUE(project.checksumHolds);
    EXPECT_EQ(project.order.join(QLatin1Char(' ')).toStdString(), "[Information] [Settings] [Areas] [ReferenceArea] [Checksum]");
    const auto section = [&](const char* name) {
        const auto it = project.sections.find(QString::fromLatin1(name));
        // An absent section is an empty list, so the checks below fail with their own messages and
        // need no test for presence.
        return it != project.sections.end() ? it->second : QStringList();
    };
    EXPECT_TRUE(section("[Information]").contains(QStringLiteral("Sensor_model=") +
                                                  QString::fromStdString(emulator::DefaultSensor::modelName(profile.model))));
    const QStringList settings = section("[Settings]");
    // The file carries the sensor's own numbers and not the texts of the pages: High is 3 here,
    // Last is 0 and Low is 1.
    for (const char* line : {"rain_filter_n=3", "echo_select=0", "irg_filter_on=1"}) {
        EXPECT_TRUE(settings.contains(QString::fromLatin1(line))) << line << " in [Settings]: " << settings.join('/').toStdString();
    }
    EXPECT_EQ(lines(compareAreaSection(section("[Areas]"), sensor, profile)), "");
    const QStringList reference = section("[ReferenceArea]");
    EXPECT_TRUE(reference.contains(QStringLiteral("tolerance=200"))) << reference.join('/').toStdString();
    for (int layer = 0; layer < profile.layers(); ++layer) {
        const QString steps = QStringLiteral("steps=") + QString::fromStdString(sensor.defaultSensor()->reference().layers[layer]);
        bool found = false;
        // The layer's steps may stand on any line of the section; this check does not look at
        // their order.
        for (const QString& line : reference) found = found || line.compare(steps, Qt::CaseInsensitive) == 0;
        EXPECT_TRUE(found) << "reference layer " << layer << " in [ReferenceArea]";
    }
}

// The road from a project file to a sensor. A project is saved from the populated sensor
// (regions of every shape the model allows, a reference area, parameters that are not the
// defaults), after Write All has put the program's own step ranges of those shapes on it. The
// sensor is then emptied, the project opened without it, and the sensor connected. Keeping the
// edits and writing puts the whole project on the sensor: the emulator holds what the first
// Write All put there and what the file holds, read by this test; Read All shows it with no
// edited mark. Loading the sensor's values instead shows the empty sensor and writes nothing.
TEST_P(SensorProfilesRoadTest, ProjectOpenedThenConnectedReachesTheSensorWhole) {
    const SensorProfile profile = GetParam();
    Walk walk(files.path());
    // The button the messages of a run are answered with; the first one when empty.
    MessageAnswer answer;
    const app::InitialOperationKey operation;
    const app::SideMenuKey side;
    const QString projectPath = walk.path(QStringLiteral("project.plom"));
    const char* scanHeader = profile.multiLayer() ? "cGT" : "GT";
    // Lines with these headers are counted as writes. The sum is compared before and after the
    // last run to show that nothing was written, so a new kind of write command has to be added
    // here to be noticed.
    const std::vector<std::string> writeHeaders{"AW", "cAW", "YW", "ZW", "CW", "cHW"};
    const auto writesReceived = [&] {
        std::size_t count = 0;
        for (const std::string& header : writeHeaders) count += sensor.linesWithHeader(header).size();
        return count;
    };
    const auto emptySensor = [&] {
        // Works on a copy of the profile, as the original is still needed for the layout.
        // Describing the sensor anew resets its model, while the area store and the reference
        // layers are separate and are cleared on their own below.
        SensorProfile empty = profile;
        empty.populated = false;
        emulator::DefaultSensor::describe(sensor.model(), empty);
        // The same sensor, only emptied: it takes detached regions as before.
        sensor.model().setInformation("supports_detached", "0", "1");
        sensor.defaultSensor()->areas().store.clear();
        sensor.defaultSensor()->reference().layers.clear();
    };
    const auto connectByMenu = [&](QStringList* asked) -> QCoro::Task<bool> {
        app::RootPage* root = rootPage();
        if (!root || !app::shelltest::chooseMenuItem(*root, app::MenuBarWidget::Menu::communication,
                                                     QStringLiteral("menuBar.connection.connect"))) {
            walk.fail(QStringLiteral("Communication > Connect is missing or disabled"));
            co_return false;
        }
        // Earlier runs have left scan lines in the emulator, so asking for any line at all would
        // be true at once; the count has to rise past this one.
        const std::size_t scans = sensor.linesWithHeader(scanHeader).size();
        if (!co_await connectTo(walk, QStringLiteral("127.0.0.1"), shots)) co_return false;
        const auto measuring = [&] {
            return Screen::find(app::StatusLabelKey().online().value()) != nullptr &&
                   sensor.linesWithHeader(scanHeader).size() > scans;
        };
        // The answer is captured by reference, so the one set just before a run is used, not the
        // one in force when this helper was defined.
        co_return co_await answerUntil(walk, measuring, asked, answer);
    };
    const auto transfer = [&](QString button, const char* header, QStringList* messages) -> QCoro::Task<bool> {
        const std::size_t before = sensor.linesWithHeader(header).size();
        if (!co_await press(walk, button)) co_return false;
        // Done once the sensor got the transfer's lines and the program has ended it.
        const auto done = [&] {
            app::RootPage* root = rootPage();
            if (!root || sensor.linesWithHeader(header).size() <= before) return false;
            const app::RootPageNotifier& state = root->sharedState().rootPageNotifier();
            // The first line at the sensor only shows that the transfer has begun. Waiting for
            // both flags to fall keeps the test from comparing a sensor that is half written.
            return !state.isWritingToSensor() && !state.isReadingFromSensor();
        };
        co_return co_await answerUntil(walk, done, messages, answer);
    };
    const auto editedPages = [] {
        app::RootPage* root = rootPage();
        // Without a root page a placeholder is returned, since an empty list would read as no page
        // being edited.
        return root ? root->editState().project().editedPageNames() : QStringList{QStringLiteral("<no root page>")};
    };

    // The project, from the populated sensor.
    HeldRegions firstWritten;
    QStringList firstMessages;
    const auto saveRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.connectSensor())) co_return;
        if (!co_await connectTo(walk, QStringLiteral("127.0.0.1"), shots)) co_return;
        const auto measuring = [&] {
            return Screen::find(app::StatusLabelKey().online().value()) != nullptr &&
                   !sensor.linesWithHeader(scanHeader).empty();
        };
        if (!co_await answerUntil(walk, measuring, nullptr, answer)) co_return;
        if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), shots, QStringLiteral("area-editor"))) co_return;
        // Every area slot marked as failed: Write All sends every area again and no parameter
        // (writing all parameters would restart the sensor).
        if (app::RootPage* root = rootPage()) root->editState().areaModel()._setAllError(profile.laserOffArea());
        if (!co_await transfer(QStringLiteral("toolBar.sensor.writeAll"), profile.multiLayer() ? "cAW" : "AW", &firstMessages)) {
            co_return;
        }
        // Taken straight after the write, because the sensor is emptied before the next run. This
        // is the state the project has to bring back later.
        firstWritten = heldRegions(sensor, profile);
        if (!co_await press(walk, QStringLiteral("toolBar.file.saveAs"))) co_return;
        if (!co_await walk.answerFileDialog(projectPath)) co_return;
        QStringList saveMessages;
        const auto saved = [&] { return QFile::exists(projectPath) && !saveMessages.isEmpty(); };
        if (!co_await answerUntil(walk, saved, &saveMessages, answer)) co_return;
        // Any message ends the wait, a failure included, so the wording is checked here. The run
        // still goes on to quit, and the failure stops the test after it.
        if (!saveMessages.contains(QStringLiteral("Project is saved successfully."))) {
            walk.fail(QStringLiteral("not saved: ") + saveMessages.join('/'));
        }
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(saveRun), 0);
    ASSERT_FALSE(walk.failed());
    EXPECT_EQ(lines(firstMessages), "\n  Successfully wrote the all settings.");

    QFile file(projectPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ProjectText project = readProject(file.readAll());
    // Fatal, because the sections read here are the measure for the sensor's contents after the
    // next run.
    ASSERT_TRUE(project.checksumHolds);
    const auto section = [&](const char* name) {
        const auto it = project.sections.find(QString::fromLatin1(name));
        return it != project.sections.end() ? it->second : QStringList();
    };

    // Opened without the sensor, connected, the edits kept (No), written, read back.
    emptySensor();
    QStringList connectQuestion;
    QStringList writeMessages;
    QStringList readMessages;
    QStringList sensorDifferences;
    QStringList readDifferences;
    QStringList marks;
    QStringList marksAfterWrite;
    QStringList editedAfterWrite;
    QStringList editedAfterRead;
    const QString discardQuestion = QStringLiteral("Following settings are changed.");
    // Chooses a button by its position: 1, the second, for the question about discarding edits,
    // and 0, the first, for any other message. Answering that question with the first button would
    // load the empty sensor over the project.
    answer = [&](const QString& lines) { return lines.contains(discardQuestion) ? 1 : 0; };
    const auto keepRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.openProject())) co_return;
        if (!co_await walk.answerFileDialog(projectPath)) co_return;
        // An opened project ends in the area editor.
        if (!co_await answerUntil(walk, [] { return Screen::find(QStringLiteral("areaEditor")) != nullptr; }, nullptr, answer)) {
            co_return;
        }
        if (!co_await connectByMenu(&connectQuestion)) co_return;
        if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), shots, QStringLiteral("area-editor-kept"))) {
            co_return;
        }
        if (!co_await transfer(QStringLiteral("toolBar.sensor.writeAll"), profile.multiLayer() ? "cAW" : "AW", &writeMessages)) {
            co_return;
        }
        // Both are read before Read All starts, since reading could clear marks that the write had
        // left behind.
        editedAfterWrite = editedPages();
        marksAfterWrite = markedPreviewRows(profile);
        // The first comparison covers what the file does not list, such as the step ranges; the
        // ones after it hold the sensor against the file as this test reads it.
        sensorDifferences << compareHeld(heldRegions(sensor, profile), firstWritten);
        sensorDifferences << compareAreaSection(section("[Areas]"), sensor, profile);
        sensorDifferences << compareParameters(section("[Settings]"), sensor.model().sensorParameters);
        sensorDifferences << compareParameters(section("[ReferenceArea]"), sensor.model().referenceParameters);
        sensorDifferences << compareReferenceLayers(section("[ReferenceArea]"), sensor, profile);
        if (!co_await transfer(QStringLiteral("toolBar.sensor.readAll"), profile.multiLayer() ? "cAR" : "AR", &readMessages)) {
            co_return;
        }
        readDifferences << compareAreas(sensor, profile, "after Read All");
        editedAfterRead = editedPages();
        marks = markedPreviewRows(profile);
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(keepRun), 0);
    // Not fatal: the lists gathered up to the failure are still printed, and the load run below
    // still takes place.
    EXPECT_FALSE(walk.failed());
    // The lines of a message arrive joined by a bar. The pages are named in a fixed order, with
    // Region Settings standing before Sensor Settings and only on multi-layer sensors.
    QString named = discardQuestion + QStringLiteral("|Do you want to discard the edit and load the settings?|- Area Settings|- Reference Area Settings");
    if (profile.multiLayer()) named += QStringLiteral("|- Region Settings");
    named += QStringLiteral("|- Sensor Settings");
    EXPECT_EQ(lines(connectQuestion), lines({named}));
    EXPECT_EQ(lines(writeMessages), "\n  Successfully wrote the all settings.");
    EXPECT_EQ(lines(editedAfterWrite), "");
    EXPECT_EQ(lines(marksAfterWrite), "") << "a written slot keeps no mark";
    EXPECT_EQ(lines(sensorDifferences), "");
    EXPECT_EQ(lines(readMessages), "");
    EXPECT_EQ(lines(readDifferences), "");
    EXPECT_EQ(lines(editedAfterRead), "");
    EXPECT_EQ(lines(marks), "");

    // The same, the sensor's values loaded (Yes): the empty sensor wins and nothing is written.
    emptySensor();
    // An empty answer means the first button, which is Yes for the discard question. The function
    // set for the run before would answer No again.
    answer = {};
    // The emulator's record also holds the writes of the two runs before, so the check is that
    // this number stays as it is, not that it is zero.
    const std::size_t writesBefore = writesReceived();
    QStringList loadQuestion;
    QStringList loadDifferences;
    QStringList editedAfterLoad;
    const auto loadRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.openProject())) co_return;
        if (!co_await walk.answerFileDialog(projectPath)) co_return;
        // An opened project ends in the area editor.
        if (!co_await answerUntil(walk, [] { return Screen::find(QStringLiteral("areaEditor")) != nullptr; }, nullptr, answer)) {
            co_return;
        }
        if (!co_await connectByMenu(&loadQuestion)) co_return;
        if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), shots, QStringLiteral("area-editor-loaded"))) {
            co_return;
        }
        loadDifferences << compareAreas(sensor, profile, "after loading the sensor's values");
        editedAfterLoad = editedPages();
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(loadRun), 0);
    ASSERT_FALSE(walk.failed());
    EXPECT_EQ(lines(loadQuestion), lines({named}));
    EXPECT_EQ(lines(loadDifferences), "");
    EXPECT_EQ(lines(editedAfterLoad), "");
    EXPECT_EQ(writesReceived(), writesBefore);
    // The count covers the listed headers only; the empty store shows on its own that no region
    // reached the sensor.
    EXPECT_TRUE(sensor.defaultSensor()->areas().store.empty());
}

std::string profileTestName(const ::testing::TestParamInfo<SensorProfile>& info) {
    // GoogleTest accepts only letters, digits and underscores in a parameter name, and the names
    // have to be unique. A name such as A-1 x becomes A_1_x, so profiles must differ in more than
    // punctuation.
    std::string name = info.param.name();
    for (char& c : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may have.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// Both tests above run once for each populated profile, each time with a fixture of its own, so no
// case depends on what another left on its sensor.
INSTANTIATE_TEST_SUITE_P(Sensors, SensorProfilesRoadTest, ::testing::ValuesIn(SensorProfile::populatedProfiles()),
                         profileTestName);

}  // namespace
