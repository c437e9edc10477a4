#pragma once

#include <string>
#include <vector>

#include <QWidget>

class QLabel;

namespace app {

class BorderedNumberIcon;

// One icon per auxiliary output in list order, each after its name when texts
// are shown; auxiliary output i is on when bit 15-i of the detection word is set.
class AuxOutputIcons : public QWidget {
    Q_OBJECT
public:
    AuxOutputIcons(double iconSize, double spacing, bool showTexts, QWidget* parent = nullptr);

    void showDetection(int detection, const std::vector<std::string>& names);
    // Auxiliary output i's icon (i from 0), null when not shown.
    BorderedNumberIcon* icon(int i) const;
    QLabel* text(int i) const;

private:
    double _iconSize;
    int _gap;
    bool _showTexts;
    std::vector<std::string> _names;
    std::vector<BorderedNumberIcon*> _icons;
    std::vector<QLabel*> _texts;
};

}  // namespace app
