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
};

}  // namespace app
