#pragma once

#include <memory>

#include <QWidget>

#include "Common/ObservableValue.h"
#include "Page/Main/ContentView/OptionMode/DrawMode.h"

class QRadioButton;

namespace app {

struct OptionPageEnvironment;
class SizeSelection;

// How one trace is drawn (`rangeDrawMode` or `intensityDrawMode`): Fill, Line or Dot,
// followed by the trace's dot size.
class DrawModeSelection : public QWidget {
    Q_OBJECT
public:
    DrawModeSelection(OptionPageEnvironment& environment, bool intensity,
                      std::shared_ptr<qor::ObservableValue<DrawMode>> drawMode, QWidget* parent = nullptr);

    QRadioButton* radio(DrawMode mode) const;
    SizeSelection* sizeSelection() const { return _size; }

private:
    void updateMode(DrawMode mode);
    void refresh();

    OptionPageEnvironment& _environment;
    bool _intensity;
    std::shared_ptr<qor::ObservableValue<DrawMode>> _drawMode;
    QRadioButton* _radios[3] = {nullptr, nullptr, nullptr};
    SizeSelection* _size = nullptr;
    qor::Subscription _subscription;
};

}  // namespace app
