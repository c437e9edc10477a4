#pragma once

#include <vector>

#include <QWidget>

namespace app {

class BorderedNumberIcon;

// One icon per area output, output `count` at the left and output 1 at the right
// end; output k is on when bit k-1 of the detection word is set and then shows
// the colour of its region for the sensor's maximum output count.
class AreaOutputIcons : public QWidget {
    Q_OBJECT
public:
    AreaOutputIcons(double iconSize, double spacing, bool showNumbers, QWidget* parent = nullptr);

    void showDetection(int detection, int count, int maxOutputs);
    // Output k's icon (k from 1), null when not shown.
    BorderedNumberIcon* icon(int k) const;

private:
    double _iconSize;
    bool _showNumbers;
    std::vector<BorderedNumberIcon*> _icons;  // [k - 1]
};

}  // namespace app
