#pragma once

#include "File/ISerializable.h"

#include <string>
#include <string_view>

namespace qor {

// Writes a reference area: the parameters' name=value lines and one empty line (when
// the parameters hold a key), then one "steps=" line per layer, with an empty line
// between two layers. Layers is any list of reference layer records (or pointers to
// them) that can be walked with a range for, or a holder with length() and
// operator[]; Parameters offers keys() and
// serialize(separator). Both are held by reference and must outlive the writer.
template <class Layers, class Parameters>
class SerializableReferenceArea : public ISerializable {
public:
    SerializableReferenceArea(const Layers& layers, const Parameters& parameters)
        : _layers(layers), _parameters(parameters) {}

    const Layers& layers() const { return _layers; }
    const Parameters& parameters() const { return _parameters; }

    std::string serialize(std::string_view separator) const override {
        std::string text;
        if (!_parameters.keys().empty()) {
            text += _parameters.serialize(separator);
            text += separator;
        }
        bool first = true;
        const auto writeLayer = [&](const auto& layer) {
            if (!first && !separator.empty()) {
                text += separator;
            }
            first = false;
            text += "steps=";
            if constexpr (requires { layer->toCommand(); }) {
                text += layer->toCommand();
            } else {
                text += layer.toCommand();
            }
            text += separator;
        };
        if constexpr (requires { _layers.begin(); _layers.end(); }) {
            for (const auto& layer : _layers) {
                writeLayer(layer);
            }
        } else {
            // An indexable holder such as the reference-area notifier.
            for (int i = 0; i < _layers.length(); ++i) {
                writeLayer(_layers[i]);
            }
        }
        return text;
    }

private:
    const Layers& _layers;
    const Parameters& _parameters;
};

}  // namespace qor
