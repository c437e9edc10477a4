#pragma once

#include <QWidget>

class QRadioButton;

namespace app {

struct OptionPageEnvironment;

// Where error distances are drawn (`handleErrorAsMaxValue`): at the maximum range or
// at zero.
class ErrorPlottingSelection : public QWidget {
    Q_OBJECT
public:
    ErrorPlottingSelection(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    QRadioButton* maxRange() const { return _maxRange; }
    QRadioButton* zero() const { return _zero; }

private:
    void show(bool asMaxRange);
    void chosen(bool asMaxRange);

    OptionPageEnvironment& _environment;
    QRadioButton* _maxRange = nullptr;
    QRadioButton* _zero = nullptr;
};

}  // namespace app
