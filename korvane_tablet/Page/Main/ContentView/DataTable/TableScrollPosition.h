#pragma once

#include <chrono>

namespace app {

// The scroll position of the view that shows a data table, as the table's controller moves it.
class TableScrollPosition {
public:
    virtual ~TableScrollPosition() = default;

    // The current offset from the top, logical pixels.
    virtual double offset() const = 0;
    virtual void jumpTo(double offset) = 0;
    // Moves linearly to the offset over the duration.
    virtual void animateTo(double offset, std::chrono::milliseconds duration) = 0;
};

}  // namespace app
