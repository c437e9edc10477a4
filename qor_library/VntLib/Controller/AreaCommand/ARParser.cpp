/*
 * Turns area read replies into layers, and layers into write texts, and builds the request
 * addresses. For reading, layersParse() passes each reply to layerParse(), which takes the address
 * apart and leaves the region text to LayerParser, then gathers the regions into groups. For
 * writing, layerMerge() puts writeAddress() in front of the text from RegionParser. No state is
 * kept between calls.
 */
#include "VntLib/Controller/AreaCommand/ARParser.h"

#include <algorithm>
#include <cstdio>

#include "VntLib/Controller/AreaCommand/LayerParser.h"
#include "VntLib/Controller/AreaCommand/RegionParser.h"
#include "VntLib/Controller/AreaCommand/RegionTextCodec.h"

namespace qor {

namespace {

int hexDigitOrZero(char c) { return static_cast<int>(RegionTextCodec::hexOrZero(std::string_view(&c, 1))); }

// Pads to two digits and puts a sign in front of them: 7 gives "07", -7 gives "-07", and 123 stays
// "123".
std::string twoDigitDecimal(int value) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (text.size() < 2) text.insert(text.begin(), 2 - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

std::string hex(int value, bool upper) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, upper ? "%X" : "%x", static_cast<unsigned>(value));
    return buffer;
}

}  // namespace

std::vector<ARParser::LayerResult> ARParser::layersParse(const std::vector<std::string>& texts,
                                                         const VntInformation& information, int layerId) {
    struct Entry {
        int layerId;
        RegionPtr region;
        bool ok;
    };
    std::vector<Entry> entries;
    for (const auto& text : texts) {
        auto [record, flags] = layerParse(text, information);
        // A reply that gave no region is left out and does not count against the result of its
        // group.
        if (record.length() == 0) continue;
        const bool ok = std::find(flags.begin(), flags.end(), false) == flags.end();
        entries.push_back({record.id(), record[0], ok});
    }

    std::vector<LayerResult> groups;
    int groupId = 0;
    std::vector<RegionPtr> regions;
    bool allOk = true;
    auto close = [&](int id) {
        // Regions with the same id keep the order of their replies, as the sort is stable.
        std::stable_sort(regions.begin(), regions.end(),
                         [](const RegionPtr& a, const RegionPtr& b) { return a->id() < b->id(); });
        groups.push_back({LayerRecord(id, regions), allOk});
        regions.clear();
        allOk = true;
    };
    for (const auto& entry : entries) {
        // Only neighbouring entries form a group: layer ids 1, 2, 1 give three groups. The first
        // entry closes nothing, since no region has been gathered yet.
        if (entry.layerId != groupId) {
            if (!regions.empty()) close(groupId);
            groupId = entry.layerId;
        }
        regions.push_back(entry.region);
        allOk = allOk && entry.ok;
    }
    // Runs even when no region was gathered, so the caller gets at least one group.
    close(layerId);
    return groups;
}

std::pair<LayerRecord, std::vector<bool>> ARParser::layerParse(std::string_view text,
                                                               const VntInformation& information) {
    const bool multi = information.supportsMultiLayer();
    const std::size_t minimum = multi ? 4 : 3;
    // A reply that ends with its address has no region to parse. Leaving here also keeps the fixed
    // positions read below inside the text.
    if (text.size() <= minimum) {
        const int regionCount = information.maxRegions();
        return {LayerRecord::empty(0, regionCount), {false}};
    }
    if (multi) return LayerParser::parse(hexDigitOrZero(text[2]), hexDigitOrZero(text[3]), text.substr(4), information);
    return LayerParser::parse(0, hexDigitOrZero(text[2]), text.substr(3), information);
}

std::vector<std::optional<std::string>> ARParser::layerMerge(int areaNumber, const LayerRecord& layer,
                                                             int rangeResolution, bool isMultiLayer) {
    std::vector<std::optional<std::string>> texts;
    texts.reserve(static_cast<std::size_t>(layer.length()));
    for (int i = 0; i < layer.length(); ++i) {
        const RegionPtr region = layer[i];
        auto body = RegionParser::merge(*region, rangeResolution);
        if (!body) {
            // The empty place keeps the texts in step with the layer: entry i belongs to region i.
            texts.emplace_back(std::nullopt);
            continue;
        }
        texts.emplace_back(writeAddress(areaNumber, isMultiLayer ? std::optional<int>(layer.id()) : std::nullopt,
                                        region->id()) +
                           *body);
    }
    return texts;
}

std::string ARParser::writeAddress(int areaNumber, std::optional<int> layerId, int regionId) {
    std::string text = twoDigitDecimal(areaNumber);
    if (layerId) text += hex(*layerId, true);
    text += hex(regionId, true);
    return text;
}

// The region is decimal here but hexadecimal in writeAddress(): area 1, layer 10, region 10 reads
// as "01a10" and writes as "01AA".
std::string ARParser::readAddress(int areaNumber, std::optional<int> layerId, int regionIndex) {
    std::string text = twoDigitDecimal(areaNumber);
    if (layerId) text += hex(*layerId, false);
    text += std::to_string(regionIndex);
    return text;
}

}  // namespace qor
