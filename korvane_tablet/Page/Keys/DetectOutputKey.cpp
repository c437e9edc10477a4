/*
 * Joins the "DetectOutput" prefix to each suffix once, then picks the key of a numbered input or
 * output icon through a switch whose default takes the remaining numbers.
 */
#include "Page/Keys/DetectOutputKey.h"

namespace app {

// The ordinal leads the suffix, so the first input is "DetectOutput1stInput" and the first output
// "DetectOutput1stOutput".
DetectOutputKey::DetectOutputKey()
    : WidgetTestIdentify(QStringLiteral("DetectOutput"))
    , _inText(createUniqueKey(QStringLiteral("InputText")))
    , _in1st(createUniqueKey(QStringLiteral("1stInput")))
    , _in2nd(createUniqueKey(QStringLiteral("2ndInput")))
    , _in3rd(createUniqueKey(QStringLiteral("3rdInput")))
    , _in4th(createUniqueKey(QStringLiteral("4thInput")))
    , _in5th(createUniqueKey(QStringLiteral("5thInput")))
    , _in6th(createUniqueKey(QStringLiteral("6thInput")))
    , _outText(createUniqueKey(QStringLiteral("OutputText")))
    , _out1st(createUniqueKey(QStringLiteral("1stOutput")))
    , _out2nd(createUniqueKey(QStringLiteral("2ndOutput")))
    , _out3rd(createUniqueKey(QStringLiteral("3rdOutput")))
    , _out4th(createUniqueKey(QStringLiteral("4thOutput")))
    , _out5th(createUniqueKey(QStringLiteral("5thOutput")))
    , _outAuxiliaryText(createUniqueKey(QStringLiteral("OutAuxiliaryText")))
    , _outAuxiliary(createUniqueKey(QStringLiteral("OutAuxiliary")))
    , _currentAreaState(createUniqueKey(QStringLiteral("CurrentAreaState"))) {}

// Icons count from 1 and the number is not checked: 5 gives _out5th, but so do 0, -1 and 6. A
// caller counting from 0 would get the fifth key for its first icon.
const WidgetKey& DetectOutputKey::getOutputIconKey(int n) const {
    switch (n) {
    case 1: return _out1st;
    case 2: return _out2nd;
    case 3: return _out3rd;
    case 4: return _out4th;
    default: return _out5th;
    }
}

// Has one case more than the outputs: 5 gives _in5th, while 6, and also 0 or 7, gives _in6th.
const WidgetKey& DetectOutputKey::getInputIconKey(int n) const {
    switch (n) {
    case 1: return _in1st;
    case 2: return _in2nd;
    case 3: return _in3rd;
    case 4: return _in4th;
    case 5: return _in5th;
    default: return _in6th;
    }
}

}  // namespace app
