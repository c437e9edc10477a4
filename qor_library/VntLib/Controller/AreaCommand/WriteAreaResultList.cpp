/*
 * Collects region results into one response per area and layer, and judges the whole write from
 * them. isAllSuccess looks at the responses only, not at status.
 */
#include "VntLib/Controller/AreaCommand/WriteAreaResultList.h"

#include "Common/IndexOutOfRangeError.h"

namespace qor {

void WriteAreaResultList::_add(int areaNumber, int layerId, bool isSuccess) {
    auto it = std::find_if(responses.begin(), responses.end(), [&](const WriteAreaResponse& r) {
        return r.areaNumber == areaNumber && r.layerId == layerId;
    });
    if (it == responses.end()) {
        responses.push_back(WriteAreaResponse{areaNumber, layerId, {}});
        // push_back may have moved the elements and invalidated the old iterator, so it is taken
        // anew.
        it = responses.end() - 1;
    }
    it->regionResponses.push_back(WriteRegionResponse{isSuccess});
}

bool WriteAreaResultList::isAllSuccess() const {
    return std::all_of(responses.begin(), responses.end(), [](const WriteAreaResponse& r) { return r.isSuccess(); });
}

WriteAreaResponse& WriteAreaResultList::operator[](int index) {
    // Checked while still signed, before the cast could turn a negative index into a huge one.
    IndexOutOfRangeError::check(index, responses.size());
    return responses[static_cast<std::size_t>(index)];
}

const WriteAreaResponse& WriteAreaResultList::operator[](int index) const {
    IndexOutOfRangeError::check(index, responses.size());
    return responses[static_cast<std::size_t>(index)];
}

}  // namespace qor
