/*
 * Makes the laser-off text item once, in the constructor, from the provider's text and colour;
 * each generateObjects call returns that same item.
 */
#include "Page/Main/ContentView/MeasurementCanvas/StopEmitGenerator.h"

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/TextView.h"
#include "Painter/Element/AreaPreviewInternalProvider.h"

namespace app {

StopEmitGenerator::StopEmitGenerator(LayerDrawRecordNotifier* model) : AbstPreviewItemGenerator(model) {
    const auto& text = canvas::AreaPreviewInternalProvider::stopEmittingText();
    _items = {std::make_shared<TextView>(text.text, text.color, QPointF(0.2, 0.4))};
}

}  // namespace app
