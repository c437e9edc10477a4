#pragma once

#include <QByteArray>

#include <string_view>
#include <vector>

namespace app {

// Lines of UTF-8 text held in place: each line a view into `block`, which they
// share. Copies share the block too, so handing the lines on copies no text; a
// view is valid while any copy of the block lives, and the block is never changed.
struct TextLines {
    QByteArray block;
    std::vector<std::string_view> lines;
    // No line cut from a block of text holds a CR or a line feed (markers that follow
    // those lines do not count); false when not known.
    bool withoutBreaks = false;
};

}  // namespace app
