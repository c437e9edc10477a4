#pragma once

#include <QWidget>
#include <vector>

#include "Page/Main/ContentView/DataTable/HeaderInfo.h"

namespace app {

// The header row of a data table: one cell per title, side by side, 12-point titles (all
// smaller together when one does not fit), the theme's heading-row height and, unless the
// header brings its own, the theme's heading-row grey.
class TableHeader : public QWidget {
public:
    static constexpr int height = 30;

    explicit TableHeader(HeaderInfo info, QWidget* parent = nullptr);

    // Width shares of the header cells: the first 1, every other 2 with three or more titles and
    // 4 with two.
    static std::vector<int> columnShares(int titleCount);

    const HeaderInfo& info() const { return _info; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HeaderInfo _info;
};

}  // namespace app
