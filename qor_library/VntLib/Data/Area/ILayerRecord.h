#pragma once

#include <optional>
#include <vector>

#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace qor {

class LayerRecord;

// The read-only view of one layer handed to the area editor, the canvas and the
// screens: every layer operation except replacing a region.
class ILayerRecord {
public:
    virtual ~ILayerRecord() = default;

    virtual int id() const = 0;
    // Number of regions.
    virtual int length() const = 0;
    // The region at that position (shared); throws IndexOutOfRangeError for an
    // index outside the regions.
    virtual RegionPtr operator[](int index) const = 0;
    // A new list holding the layer's regions (the regions themselves are shared).
    virtual std::vector<RegionPtr> readOnlyRegions() const = 0;
    // A deep copy: every region cloned; the copy takes the given id or this one.
    virtual LayerRecord clone(std::optional<int> id = std::nullopt) const = 0;
    // Same region count and regions pairwise equal by their own equals; the
    // layer ids and the regions' step ranges are not compared.
    virtual bool equals(const ILayerRecord& other) const = 0;
    // No region, or every region an empty polygon (at most one vertex, no shift).
    virtual bool isDefault() const = 0;
    // No region has a step range pair whose far distance is above 0.
    virtual bool isEmpty() const = 0;
    // Some region has a non-zero shift.
    virtual bool hasDetachedRegion() const = 0;
};

}  // namespace qor
