/*
 * Shares ownership of an ordered list of line services and passes scale and rotation changes on to
 * each of them, while geometry and paint stay in the lines' own models, where the view reads them.
 */
#pragma once

#include <memory>
#include <vector>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/LineService.h"

namespace app {

// An ordered group of lines drawn by one view.
class LineGroupService : public canvas::AbstViewItemService {
public:
    using Members = std::vector<std::shared_ptr<LineService>>;

    // The index is not checked, so i must be below length().
    const std::shared_ptr<LineService>& operator[](std::size_t i) const { return _lines[i]; }
    std::size_t length() const { return _lines.size(); }
    const Members& lines() const { return _lines; }
    void setLines(Members lines) { _lines = std::move(lines); }
    bool isTapEnabled() const override { return true; }

    void updateScale(canvas::CanvasContext context) override {
        for (const auto& line : _lines) line->updateScale(context);
    }
    // Sets the models' flags directly, so an override of onChangedRotate in a member line is not
    // run.
    void onChangedRotate() override {
        for (const auto& line : _lines) line->model()->dirty = true;
    }

protected:
    LineGroupService(Members lines, bool tappable, bool hoverable, bool hoverTarget, bool draggable)
        : AbstViewItemService(tappable, hoverable, hoverTarget, draggable), _lines(std::move(lines)) {}

    Members _lines;
};

}  // namespace app
