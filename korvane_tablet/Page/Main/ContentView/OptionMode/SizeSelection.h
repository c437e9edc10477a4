#pragma once

#include <memory>

#include <QWidget>

#include "Common/ObservableValue.h"
#include "Page/Main/ContentView/OptionMode/DotSize.h"
#include "Page/Main/ContentView/OptionMode/DrawMode.h"

namespace inputs {
class DropdownBox;
}

namespace app {

struct OptionPageEnvironment;

// The dot size of one trace (`rangeDotsize` or `intensityDotsize`); usable only while
// that trace is drawn as dots.
class SizeSelection : public QWidget {
    Q_OBJECT
public:
    SizeSelection(OptionPageEnvironment& environment, bool intensity,
                  std::shared_ptr<qor::ObservableValue<DrawMode>> drawMode, QWidget* parent = nullptr);

    inputs::DropdownBox* box() const { return _box; }
    DotSize value() const { return _value.value(); }

private:
    void refresh();
    void chosen(DotSize size);

    OptionPageEnvironment& _environment;
    bool _intensity;
    std::shared_ptr<qor::ObservableValue<DrawMode>> _drawMode;
    qor::ObservableValue<DotSize> _value{DotSize::small};
    inputs::DropdownBox* _box = nullptr;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
