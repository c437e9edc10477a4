#pragma once

#include "VntLib/Data/Type/Region/IRotatable.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace qor {

// An arc (a sector around the shifted origin): radius in mm, angles in degrees
// counter-clockwise from +x (90 is the front), all relative to (−shiftY, shiftX).
// Whatever builds or changes an arc, it holds the radius in whole millimetres and the angles
// to the thousandth of a degree (halves away from zero; a negative angle as the angle plus 360
// rounds), as its sensor text and its project-file line hold them. The constructor keeps the
// order of the angles as given; the angle setters, modifyVertex and rotate keep
// startAngle ≤ endAngle.
class RegionArcRecord : public RegionRecord, public IRotatable {
public:
    explicit RegionArcRecord(const RegionRecord& base, double radius = 0.0, double startAngle = 0.0,
                             double endAngle = 90.0);

    static std::shared_ptr<RegionArcRecord> empty(int id);

    RegionType type() const override { return RegionType::arc; }

    double radius() const { return _radius; }
    double startAngle() const { return _startAngle; }
    double endAngle() const { return _endAngle; }
    void setRadius(double value);
    // Store, then sort.
    void setStartAngle(double value);
    void setEndAngle(double value);
    // Swaps the angles when startAngle > endAngle.
    void sort();

    // Radii compared rounded, angles compared at three decimals.
    // replace: the radius becomes the distance of the point from the shifted origin,
    // index 0 sets the start and 1 the end angle to its direction. remove throws
    // std::logic_error("Not yet implement"); another index throws
    // std::invalid_argument("Arc region accepts only index number are 0 and 1.").
    void modifyVertex(ModifyOperation operation, int index = 0,
                      std::optional<IntPoint> newPoint = std::nullopt) override;
    MutableRegionPtr rotate(double degrees) override;

protected:
    bool equalsShape(const RegionRecord& other) const override;
    MutableRegionPtr cloneRecord() const override;

private:
    // Radius and angle of the point seen from the shifted origin, without sorting.
    void placeEndPoint(int index, const IntPoint& point);

    double _radius = 0.0;
    double _startAngle = 0.0;
    double _endAngle = 90.0;
};

}  // namespace qor
