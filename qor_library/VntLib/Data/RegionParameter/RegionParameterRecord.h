#pragma once

#include "VntLib/Data/OrderedMap.h"
#include "VntLib/Data/Parameter/ParameterDetail.h"

namespace qor {

// The region parameter values of one region: name -> value, in insertion order.
struct RegionParameterRecord {
    OrderedMap<ParameterDetail> parameters;
    int areaIndex = 0;
    int regionIndex = 0;

    RegionParameterRecord() = default;
    RegionParameterRecord(int area, int region, OrderedMap<ParameterDetail> map = {})
        : parameters(std::move(map)), areaIndex(area), regionIndex(region) {}

    // Stores the value under its name (an earlier value of the name keeps its place).
    void setDetail(const ParameterDetail& detail) {
        parameters.insertOrAssign(detail.name, ParameterDetail{detail.name, detail.value});
    }
};

}  // namespace qor
