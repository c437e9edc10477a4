#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>

class QPainter;

namespace app {

// Unsmoothed fills cut into bands of pixel rows. Qt's raster engine hands a fill of many
// spans to worker threads in small batches, each waking a thread, which costs more than
// blending short spans; a band of few spans, clipped to its rows, is blended on the
// painting thread. Each pixel lies in one band only, and the rasterizer gives it the same
// colour there as in the whole fill.
class FillBands {
public:
    // Below the batch size at which the engine starts handing spans out.
    static constexpr int kMostSpansPerBand = 80;

    // The painter paints on an image of the raster engine in coordinates that are its
    // pixels moved by whole pixels: `offset` is the move (painter coordinates without the
    // transformation plus offset give image pixels). Elsewhere the size is invalid.
    struct PixelDevice {
        QSize size;
        QPoint offset;
        bool valid() const { return size.isValid(); }
    };
    static PixelDevice pixelDevice(const QPainter& painter);

    // The bands, as rows [first, end), for the spans each pixel row holds at most. A band begins
    // at a row with spans (rows without any between bands belong to none) and holds at most
    // kMostSpansPerBand spans unless its first row holds more. Empty when filling at once is
    // better: few spans in all, or long ones (fewer than about one and a half per row).
    static std::vector<std::pair<int, int>> rows(const std::vector<int>& spansPerRow);

    // Runs `draw` with the painter clipped to a band's `clip`, given in the painter's
    // coordinates without its transformation; a null clip draws unclipped.
    static void drawInBand(QPainter& painter, const QRect& clip, const std::function<void()>& draw);
};

}  // namespace app
