// A full project save and read for a 3-layer sensor with every region in use: the
// project text with its checksum, then the check, the section parser, the areas and
// the region parameters.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "File/Plom/GetPlom.h"
#include "File/Plom/PlomParser.h"
#include "File/SerializableAreaData.h"
#include "File/SerializableReferenceArea.h"
#include "File/SerializableView.h"
#include "VntLib/Data/Notifier/ReferenceParameterNotifier.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;

namespace {

// Together 96 layers, and with three regions in each, 288 regions per project.
constexpr int kAreas = 32;
constexpr int kLayers = 3;

// The three parameters differ within a region and follow the area number: area 5 gets an on-delay
// of 5, an off-delay of 6 and a hysteresis of 7.
RegionRecord base(int id, int p) {
    return RegionRecord({.id = id, .hysteresis = p + 2, .offDelay = p + 1, .onDelay = p});
}

// Three regions per layer, the types taking turns so that every type is used.
LayerRecord layer(int area, int id) {
    std::vector<RegionPtr> regions;
    // The sum shifts the choice by one per area: layers 0, 1, 2 take cases 0, 1, 2 in area 0, but
    // 1, 2, 0 in area 1. Each area thus holds all three mixes, and every mix appears in every
    // layer position.
    switch ((area + id) % 3) {
        case 0:
            regions = {std::make_shared<RegionRectRecord>(base(0, area), IntPoint{-1000, 500}, IntPoint{1000, 3000}),
                       std::make_shared<RegionFanRecord>(base(1, area), 200),
                       std::make_shared<RegionArcRecord>(base(2, area), 2500.0, -12.5, 191.25)};
            break;
        case 1: {
            std::vector<IntPoint> free;
            // A long polygon of 60 points, to give the point lists real weight. x runs from -1500
            // to 1450 in steps of 50, and y climbs from 2000 to 2320 in nine steps before starting
            // over.
            for (int i = 0; i < 60; ++i) free.push_back({i * 50 - 1500, 2000 + (i % 9) * 40});
            regions = {std::make_shared<RegionPolygonRecord>(base(0, area), std::move(free)),
                       std::make_shared<RegionStraightRecord>(base(1, area), 1500),
                       std::make_shared<RegionPolygonRecord>(
                           base(2, area), std::vector<IntPoint>{{-1000, 3000}, {1000, 3000}, {0, 0}})};
            break;
        }
        default:
            regions = {std::make_shared<RegionArcRecord>(base(0, area), 4000.0, 0.0, 180.0),
                       std::make_shared<RegionRatioRecord>(base(1, area), 300),
                       std::make_shared<RegionRectRecord>(base(2, area), IntPoint{-500, 100}, IntPoint{500, 900})};
            break;
    }
    return LayerRecord(id, regions);
}

}  // namespace

// All the input is built once outside the loop. Each round then writes the project text, splits it
// into lines, reads it and converts each section back, so the reported time covers both directions
// and the split.
static void BM_PlomSaveAndParse3Layers(benchmark::State& state) {
    std::vector<AreaRecord> areaList;
    for (int a = 0; a < kAreas; ++a) {
        std::vector<LayerRecord> layers;
        for (int l = 0; l < kLayers; ++l) layers.push_back(layer(a, l));
        areaList.emplace_back(a, layers);
    }
    const SerializableAreaData areas(areaList, true, 30000);
    SensorParameterNotifier settings;
    std::vector<ParameterDefinition> definitions;
    // These definitions serve twice: the notifier takes them for saving, and the loop passes them
    // to sensorParams() for reading back. The names must match those given to setDetail() below.
    for (int i = 0; i < 40; ++i) {
        definitions.push_back({"param_" + std::to_string(i), ParameterType::unsignedHexadecimal, 4, AccessType::user});
    }
    settings.setDefinitions(definitions);
    for (int i = 0; i < 40; ++i) settings.setDetail({"param_" + std::to_string(i), "01F4"});
    ReferenceParameterNotifier referenceParameters;
    std::vector<ReferenceLayerRecord> referenceLayers;
    for (int l = 0; l < kLayers; ++l) {
        // Every entry is the same, so this section measures volume: 2881 ranges in each of three
        // layers, 8643 in all.
        std::vector<ReferenceRange> ranges(2881, ReferenceRange{ReferenceVertexState::none, 1000, 900, 1100});
        referenceLayers.emplace_back(l, std::move(ranges));
    }
    const VntInformation information(std::vector<InformationRecord>{
        {"product_name", ParameterType::asciiString, "UAM-03"},
        {"supports_multi_layer", ParameterType::binDigit, "1"},
        {"supports_reference_area", ParameterType::binDigit, "1"}});
    const SerializableView settingsView(settings);
    const SerializableReferenceArea reference(referenceLayers, referenceParameters);
    // The sections hold plain pointers and own nothing, so the three serializable objects must
    // outlive every use of this list in the loop.
    const GetPlom::Sections sections = {
        {PlomTags::settings, &settingsView}, {PlomTags::areas, &areas}, {PlomTags::referenceArea, &reference}};

    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = GetPlom::contents("Korvane Ostrel", "1.0.0", "1", true, information, sections);
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits at each line feed and drops it. The rest after the last one is kept even when
        // empty: "a\nb\n" gives "a", "b" and an empty third line. An empty text still gives one
        // empty line.
        while (true) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                lines.push_back(text.substr(start));
                break;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        std::optional<PlomContents> contents;
        // The contents are dereferenced below without a further check, so anything but success has
        // to leave the loop here. The break is needed because SkipWithError() only marks the run
        // as failed and does not return from the function.
        if (PlomParser::read(lines, contents) != PlomReadResult::successToRead) {
            state.SkipWithError("the project did not read back");
            break;
        }
        // Reading the file and converting its sections are separate calls, so all four conversions
        // are made here to count the whole load.
        auto read = contents->areaData();
        auto params = contents->areaParams(true);
        auto values = contents->sensorParams(definitions);
        auto layers = contents->reference({});
        // The results are not used otherwise; without these lines the optimizer could drop work
        // whose outcome nobody reads.
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(params);
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(layers);
        // Counts the text once per round, although it is both written and read. The throughput is
        // therefore project size over the time of a full save and load.
        bytes += text.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_PlomSaveAndParse3Layers)->Unit(benchmark::kMillisecond);
