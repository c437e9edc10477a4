/*
 * Fills, trims, copies and prints the set of reference parameters. setParamModels rebuilds the
 * entries from the model's items, and setValidParamList can afterwards only remove some, so a
 * definition without an item adds nothing.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceParameterRecord.h"

#include <algorithm>

namespace app {

ReferenceParameterRecord ReferenceParameterRecord::clone() const {
    ReferenceParameterRecord copy;
    for (const auto& name : keys()) copy.insertOrAssign(name, (*this)[name]->clone());
    return copy;
}

void ReferenceParameterRecord::discardEditValue() {
    for (const auto& name : keys()) {
        ReferenceParameterEditValue* value = find(name);
        if (value->original()) value->setEdit(value->original());
    }
}

void ReferenceParameterRecord::setParamModels(const std::vector<IntItem>& models) {
    _values.clear();
    for (const auto& model : models) {
        // A null item is skipped, so the record can hold fewer entries than the list has items.
        if (!model) continue;
        _values.insertOrAssign(model->id.toStdString(), ReferenceParameterEditValue(static_cast<int>(model->defaultValue)));
    }
}

void ReferenceParameterRecord::setValidParamList(const std::vector<qor::ParameterDefinition>& definitions) {
    // keys() returns a copy, which makes it safe to erase from the map inside the loop.
    for (const auto& name : keys()) {
        const bool known = std::any_of(definitions.begin(), definitions.end(),
                                       [&name](const qor::ParameterDefinition& d) { return d.name == name; });
        if (!known) _values.erase(name);
    }
}

// The separator also follows the last entry: edits a=1 and b=2 with ";" give "a=1;b=2;". With no
// edit values the text is empty.
std::string ReferenceParameterRecord::serialize(std::string_view separator) const {
    std::string text;
    for (const auto& name : keys()) {
        const auto& edit = (*this)[name]->edit();
        if (!edit) continue;
        text += name;
        text += '=';
        text += std::to_string(*edit);
        text += separator;
    }
    return text;
}

}  // namespace app
