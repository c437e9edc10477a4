/*
 * Checks how region numbers map to colours and which paints a provider hands out. The mapping is
 * static and needs two integers, while the paints come from a provider built with four colour
 * structs. No window is created.
 */
#include <climits>

#include <gtest/gtest.h>

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"

using namespace app;

namespace {

TEST(MeasurementCanvasProviderTest, RegionColoursWrapEveryFiveOutputsForAnyNumbers) {
    struct Case { int maxOutputs; int regionNum; int index; QRgb colour; };
    // The expected index is regionNum minus maxOutputs, modulo 5, with a result from 0 to 4: 0 - 3
    // = -3 gives 2. The last two differences, -4294967295 and 4294967295, are multiples of 5 that
    // do not fit in a 32-bit int.
    const Case cases[] = {
        {3, 0, 2, 0xFFFFFF00},
        {5, 5, 0, 0xFF40C4FF},
        {2, 7, 0, 0xFF40C4FF},
        {5, 1, 1, 0xFF18FFFF},
        {5, 3, 3, 0xFFFFAB40},
        {5, 4, 4, 0xFFFF5252},
        {8, 0, 2, 0xFFFFFF00},  // a negative difference: floor modulo
        {11, 0, 4, 0xFFFF5252},
        {0, -1, 4, 0xFFFF5252},
        {INT_MAX, INT_MIN, 0, 0xFF40C4FF},
        {INT_MIN, INT_MAX, 0, 0xFF40C4FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MeasurementCanvasProvider::regionColorIndex(c.maxOutputs, c.regionNum), c.index)
            << c.maxOutputs << " " << c.regionNum;
        EXPECT_EQ(MeasurementCanvasProvider::regionColor(c.maxOutputs, c.regionNum).rgba(), c.colour);
    }
}

TEST(MeasurementCanvasProviderTest, PaintsAreMadeOnceFromTheColoursGiven) {
    RegionEditColors edit;
    MeasurementCanvasProvider provider(CanvasColors{}, MeasurementWaveColors{}, OutputColors{}, edit);
    EXPECT_EQ(MeasurementCanvasProvider::vertexSize, 2500);
    EXPECT_EQ(provider.outputPaint(2).color.rgba(), qRgba(0xFF, 0xFF, 0x00, 150));
    EXPECT_EQ(provider.outputPaint(2).width, 2);
    // -3 modulo 5 is 2, so both numbers give one colour.
    EXPECT_EQ(provider.outputPaint(-3).color, provider.outputPaint(2).color);
    EXPECT_EQ(provider.teachingRegionFillPaint().color.rgba(), qRgba(0x9F, 0xA8, 0xDA, 100));
    EXPECT_EQ(provider.teachingVertexPaint().color.rgba(), 0xFFEA80FCu);
    EXPECT_EQ(provider.referenceFillPaint().color.rgba(), 0xFFA5D6A7u);
    EXPECT_EQ(provider.currentRegionOutlinePaint().style, canvas::CanvasPaint::Style::stroke);
    EXPECT_EQ(provider.currentRegionOutlinePaint().width, 0) << "hairline";
    EXPECT_EQ(provider.currentRegionOutlinePaint().cap, Qt::RoundCap);
    // A copy taken before edit changes shows that the provider keeps the colours it was built
    // with.
    const auto before = provider.teachingVertexPaint();
    edit.c6 = Qt::red;
    EXPECT_EQ(provider.teachingVertexPaint(), before);
}

}  // namespace
