/*
 * Declares the widget with its two boxes, which are readable from outside so that the load routine
 * can set them.
 */
#pragma once

#include <QWidget>

class QCheckBox;

namespace app {

struct OptionPageEnvironment;

// Which traces are drawn (`displayRange`, `displayIntensity`): two independent boxes.
class DisplayTypeSelection : public QWidget {
    Q_OBJECT
public:
    DisplayTypeSelection(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    QCheckBox* rangeBox() const { return _range; }
    QCheckBox* intensityBox() const { return _intensity; }

private:
    // The first argument picks the preference, the second is its new value.
    void changed(bool intensity, bool checked);

    // Held by reference, so it must outlive the widget.
    OptionPageEnvironment& _environment;
    QCheckBox* _range = nullptr;
    QCheckBox* _intensity = nullptr;
};

}  // namespace app
