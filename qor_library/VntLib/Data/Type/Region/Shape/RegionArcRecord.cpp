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

namespace {
// The angle rounded to 0.001 degree as the sensor text holds it: a negative angle is sent as
// the angle plus 360, so its halves go the way that angle's halves go. The value is the
// double nearest to the decimal, the one a project file's text reads back as.
// An angle no text can hold (from a damaged file) is left as it is; its text is clamped.
double thousandthsOfADegree(double degrees) {
    if (!std::isfinite(degrees) || std::fabs(degrees) > 1e9) return degrees;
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

// The radius in whole millimetres, as both texts hold it.
double wholeMillimetres(double radius) {
    if (!std::isfinite(radius)) return 0.0;
    return static_cast<double>(roundHalfAway(radius));
}
}  // namespace

// Every way a value comes in (a pointer, a typed value, a turn, a file, a sensor) passes here,
// so the arc drawn and written is the one its sensor text and its file line give back.
RegionArcRecord::RegionArcRecord(const RegionRecord& base, double radius, double startAngle, double endAngle)
    : RegionRecord(base.id()),
      _radius(wholeMillimetres(radius)),
      _startAngle(thousandthsOfADegree(startAngle)),
      _endAngle(thousandthsOfADegree(endAngle)) {
    takeBaseFields(base);
}

void RegionArcRecord::setRadius(double value) { _radius = wholeMillimetres(value); }

std::shared_ptr<RegionArcRecord> RegionArcRecord::empty(int id) {
    return std::make_shared<RegionArcRecord>(RegionRecord(id));
}

MutableRegionPtr RegionArcRecord::cloneRecord() const {
    return std::make_shared<RegionArcRecord>(*this, _radius, _startAngle, _endAngle);
}

void RegionArcRecord::setStartAngle(double value) {
    _startAngle = thousandthsOfADegree(value);
    sort();
}

void RegionArcRecord::setEndAngle(double value) {
    _endAngle = thousandthsOfADegree(value);
    sort();
}

void RegionArcRecord::sort() {
    if (_startAngle > _endAngle) std::swap(_startAngle, _endAngle);
}


bool RegionArcRecord::equalsShape(const RegionRecord& other) const {
    if (other.type() != RegionType::arc) return false;
    const auto* arc = other.as<RegionArcRecord>();
    return arc != nullptr && equalsBase(other) && std::round(_radius) == std::round(arc->_radius) &&
           threeDecimals(_startAngle) == threeDecimals(arc->_startAngle) &&
           threeDecimals(_endAngle) == threeDecimals(arc->_endAngle);
}

void RegionArcRecord::placeEndPoint(int index, const IntPoint& point) {
    const IntPoint d = point - shiftOrigin();
    _radius = wholeMillimetres(PointExtension::length(d));
    const double degrees = thousandthsOfADegree(PointExtension::angle(d) * 180 / std::numbers::pi);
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
    if (degrees == 0.0) return clone();
    auto r = std::static_pointer_cast<RegionArcRecord>(clone());
    r->sort();
    if (!r->isDetached()) {
        double start = r->_startAngle + degrees;
        double end = r->_endAngle + degrees;
        if (end > 270) {
            end -= 360;
            if (start > 270) start -= 360;
        }
        if (start < -89.999999) {
            start += 360;
            if (end < -89.999999) end += 360;
        }
        r->_startAngle = thousandthsOfADegree(start);
        r->_endAngle = thousandthsOfADegree(end);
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
    }
    r->sort();
    return r;
}

}  // namespace qor
