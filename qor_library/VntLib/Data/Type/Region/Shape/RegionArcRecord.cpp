#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include "Common/Rounding.h"
#include "VntLib/Utility/PointExtension.h"
#include "VntLib/Utility/PointNumExtension.h"

namespace qor {

RegionArcRecord::RegionArcRecord(const RegionRecord& base, double radius, double startAngle, double endAngle)
    : RegionRecord(base.id()), _radius(radius), _startAngle(startAngle), _endAngle(endAngle) {
    takeBaseFields(base);
}

std::shared_ptr<RegionArcRecord> RegionArcRecord::empty(int id) {
    return std::make_shared<RegionArcRecord>(RegionRecord(id));
}

MutableRegionPtr RegionArcRecord::cloneRecord() const {
    return std::make_shared<RegionArcRecord>(*this, _radius, _startAngle, _endAngle);
}

void RegionArcRecord::setStartAngle(double value) {
    _startAngle = value;
    sort();
}

void RegionArcRecord::setEndAngle(double value) {
    _endAngle = value;
    sort();
}

void RegionArcRecord::sort() {
    if (_startAngle > _endAngle) std::swap(_startAngle, _endAngle);
}

namespace {
// The angle rounded to 0.001 degree as the sensor text holds it: a negative angle is sent as
// the angle plus 360, so its halves go the way that angle's halves go. The value is the
// double nearest to the decimal, the one a project file's text reads back as.
double thousandthsOfADegree(double degrees) {
    if (!std::isfinite(degrees)) return degrees;
    const bool negative = degrees < 0;
    const long long sent = roundHalfAway((negative ? degrees + 360.0 : degrees) * 1000.0);
    return static_cast<double>(negative ? sent - 360000 : sent) / 1000.0;
}

// The angle written with exactly three decimals.
std::string threeDecimals(double value) {
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}
}  // namespace

bool RegionArcRecord::equalsShape(const RegionRecord& other) const {
    if (other.type() != RegionType::arc) return false;
    const auto* arc = other.as<RegionArcRecord>();
    return arc != nullptr && equalsBase(other) && std::round(_radius) == std::round(arc->_radius) &&
           threeDecimals(_startAngle) == threeDecimals(arc->_startAngle) &&
           threeDecimals(_endAngle) == threeDecimals(arc->_endAngle);
}

void RegionArcRecord::placeEndPoint(int index, const IntPoint& point) {
    const IntPoint d = point - shiftOrigin();
    _radius = PointExtension::length(d);
    const double degrees = PointExtension::angle(d) * 180 / std::numbers::pi;
    if (index == 0) {
        _startAngle = degrees;
    } else if (index == 1) {
        _endAngle = degrees;
    } else {
        throw std::invalid_argument("Arc region accepts only index number are 0 and 1.");
    }
}

void RegionArcRecord::modifyVertex(ModifyOperation operation, int index, std::optional<IntPoint> newPoint) {
    switch (operation) {
        case ModifyOperation::add:
            return;
        case ModifyOperation::remove:
            throw std::logic_error("Not yet implement");
        case ModifyOperation::replace:
            if (!newPoint) return;
            placeEndPoint(index, *newPoint);
            sort();
            return;
    }
}

MutableRegionPtr RegionArcRecord::rotate(double degrees) {
    auto r = std::static_pointer_cast<RegionArcRecord>(clone());
    r->sort();
    if (!r->isDetached()) {
        r->_startAngle += degrees;
        r->_endAngle += degrees;
        if (r->_endAngle > 270) {
            r->_endAngle -= 360;
            if (r->_startAngle > 270) r->_startAngle -= 360;
        }
        if (r->_startAngle < -89.999999) {
            r->_startAngle += 360;
            if (r->_endAngle < -89.999999) r->_endAngle += 360;
        }
    } else {
        const double theta = degrees * std::numbers::pi / 180;
        const auto endPoint = [&](double angleDegrees) {
            const double a = angleDegrees * std::numbers::pi / 180;
            return IntPoint{IntPoint::roundCoordinate(std::trunc(std::cos(a) * r->_radius)),
                            IntPoint::roundCoordinate(std::trunc(std::sin(a) * r->_radius))} +
                   r->shiftOrigin();
        };
        const IntPoint startEnd = PointNumExtension::rotateRadAsInt(endPoint(r->_startAngle), theta);
        const IntPoint endEnd = PointNumExtension::rotateRadAsInt(endPoint(r->_endAngle), theta);
        const IntPoint o = PointNumExtension::rotateRadAsInt(r->shiftOrigin(), theta);
        r->storeShiftX(o.y);
        r->storeShiftY(IntPoint::saturate(-static_cast<long long>(o.x)));
        // Both end points are placed before the angles are sorted: sorting after the
        // first one would swap it with the old end angle whenever the turn exceeds
        // the arc's sweep, and the second would then overwrite the wrong angle.
        r->placeEndPoint(0, startEnd);
        r->placeEndPoint(1, endEnd);
        // The radius found is kept as a sensor text and a project file hold it: whole millimetres.
        r->_radius = static_cast<double>(roundHalfAway(r->_radius));
    }
    // The angles are kept as those texts hold them, to the thousandth of a degree. Kept finer,
    // the drawing and the ranges written would follow values that a later read of the same
    // text does not give back.
    r->_startAngle = thousandthsOfADegree(r->_startAngle);
    r->_endAngle = thousandthsOfADegree(r->_endAngle);
    r->sort();
    return r;
}

}  // namespace qor
