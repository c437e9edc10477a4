#pragma once

#include <string>
#include <vector>

#include <QWidget>

class QLabel;

namespace app {

class AreaOutputIcons;
class AuxOutputIcons;

// "Output:" with one icon per area output (present while the sensor has area
// outputs), then the auxiliary outputs with their names (present while it has any).
class OutputWidget : public QWidget {
    Q_OBJECT
public:
    explicit OutputWidget(double iconSize, QWidget* parent = nullptr);

    void showOutputs(int detection, int maxOutputs, const std::vector<std::string>& auxiliaryOutputs);

    QLabel* label() const { return _label; }
    AreaOutputIcons* areaIcons() const { return _areaIcons; }
    AuxOutputIcons* auxIcons() const { return _auxIcons; }

private:
    QWidget* _areaGroup;
    QLabel* _label;
    AreaOutputIcons* _areaIcons;
    AuxOutputIcons* _auxIcons;
};

}  // namespace app
