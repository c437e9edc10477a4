#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the monitor page's input and output display (prefix "DetectOutput").
class DetectOutputKey : public WidgetTestIdentify {
public:
    DetectOutputKey();

    const WidgetKey& inText() const { return _inText; }
    const WidgetKey& outText() const { return _outText; }
    const WidgetKey& outAuxiliaryText() const { return _outAuxiliaryText; }
    const WidgetKey& outAuxiliary() const { return _outAuxiliary; }
    const WidgetKey& currentAreaState() const { return _currentAreaState; }

    // Detection output icon n: 1 to 4 their own keys, any other number the fifth.
    const WidgetKey& getOutputIconKey(int n) const;
    // Input icon n: 1 to 5 their own keys, any other number the sixth.
    const WidgetKey& getInputIconKey(int n) const;

private:
    WidgetKey _inText;
    WidgetKey _in1st;
    WidgetKey _in2nd;
    WidgetKey _in3rd;
    WidgetKey _in4th;
    WidgetKey _in5th;
    WidgetKey _in6th;
    WidgetKey _outText;
    WidgetKey _out1st;
    WidgetKey _out2nd;
    WidgetKey _out3rd;
    WidgetKey _out4th;
    WidgetKey _out5th;
    WidgetKey _outAuxiliaryText;
    WidgetKey _outAuxiliary;
    WidgetKey _currentAreaState;
};

}  // namespace app
