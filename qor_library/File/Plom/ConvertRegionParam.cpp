/*
 * Reads one region line through FileAreaRecord and stores its parameters by name, so a name met
 * again would replace the detail stored before.
 */
#include "File/Plom/ConvertRegionParam.h"

#include "File/Plom/FileAreaRecord.h"

namespace qor {

RegionParameterRecord ConvertRegionParam::logToRecord(std::string_view line, int area,
                                                      int region) {
    RegionParameterRecord record(area, region);
    for (const auto& [name, detail] : FileAreaRecord::fromLine(line).importParams()) {
        record.parameters.insertOrAssign(name, detail);
    }
    return record;
}

}  // namespace qor
