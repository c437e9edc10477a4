/*
 * Assembles the records of a recording's header, areas first, then settings, then an optional
 * reference area, and has GetQlx turn them into text.
 */
#include "Page/Logger/LogHeaderText.h"

#include <cstdio>

#include "Common/IndexOutOfRangeError.h"
#include "File/QlxLog/GetQlx.h"
#include "File/SerializableAreaData.h"
#include "VntLib/Data/Area/AreaDataHelper.h"

namespace app {

std::string LogHeaderText::build(std::string_view appName, std::string_view appVersion,
                                 const qor::VntInformation& information, int grouping,
                                 const qor::AreaData& uneditedAreas, const qor::AreaParameterData& regionParameters,
                                 const qor::ISerializable& settings, const qor::ISerializable* reference) {
    // The merge below changes the areas in place, so it works on a clone and the caller's unedited
    // areas stay as they are.
    qor::AreaData areas = uneditedAreas.clone();
    const bool multiLayer = information.supportsMultiLayer();
    if (multiLayer) {
        try {
            qor::AreaDataHelper::mergeWithParameter(areas, regionParameters);
        } catch (const qor::IndexOutOfRangeError&) {
            // Region parameters that do not cover every area: the areas merged so far
            // keep them, the others their own values.
            std::printf("LogHeaderText: region parameters do not cover the areas\n");
            std::fflush(stdout);
        }
    }
    // The area list is moved into the record, so `areas` must not be read after this line.
    qor::SerializableAreaData areaRecord(std::move(areas.areas), multiLayer, information.areaMaxRange());
    areaRecord.setStepGeometry(information.areaTotalSteps(), information.areaFirstStep(), information.areaLastStep());
    // The blocks take addresses, so areaRecord has to live until header() returns.
    qor::GetQlx::Blocks blocks{{qor::HeaderTags::areaRecord, &areaRecord}, {qor::HeaderTags::settingRecord, &settings}};
    // Both conditions count: a reference passed for a sensor without that support is left out, and
    // so is a null one.
    if (information.supportsReferenceArea() && reference) blocks.emplace_back(qor::HeaderTags::referenceArea, reference);
    return qor::GetQlx::header(appName, appVersion, information, grouping, blocks);
}

}  // namespace app
