#pragma once

#include <functional>
#include <map>

#include "Common/Signal.h"
#include "Page/Main/ContentView/EditorMode/TeachingMerge.h"
#include "Page/Main/ContentView/EditorMode/TeachingMethod.h"

namespace app {

// The teaching settings as edited in the settings dialog. One lives for the whole run, so a
// value typed for one method is remembered when the operator switches methods. The setters of
// the method, the merge and the reduction flag store and notify; setMethodValue does not notify.
class TeachingSettingsNotifier {
public:
    TeachingMethod currentMethod() const { return _method; }
    void setCurrentMethod(TeachingMethod value) {
        _method = value;
        _changed.notify();
    }
    TeachingMerge currentMerge() const { return _merge; }
    void setCurrentMerge(TeachingMerge value) {
        _merge = value;
        _changed.notify();
    }
    bool doSimplify() const { return _doSimplify; }
    void setDoSimplify(bool value) {
        _doSimplify = value;
        _changed.notify();
    }
    int methodValue(TeachingMethod method) const { return _values.at(method); }
    void setMethodValue(TeachingMethod method, int value) { _values[method] = value; }
    int getMethodValue() const { return methodValue(_method); }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    std::map<TeachingMethod, int> _values{
        {TeachingMethod::fixedOffset, 10}, {TeachingMethod::erosion, 10}, {TeachingMethod::percentOffset, 10}};
    TeachingMethod _method = TeachingMethod::percentOffset;
    TeachingMerge _merge = TeachingMerge::average;
    bool _doSimplify = false;
    qor::Signal<> _changed;
};

}  // namespace app
