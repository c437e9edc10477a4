/*
 * Carries one parameter between the page and its input row. A committed value goes to the page
 * alone; _current follows when update() next reads the page.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceSettingLogic.h"

namespace app {

// Reads the default through this->model(), because the parameter of the same name has already been
// moved into the base class.
ReferenceSettingLogic::ReferenceSettingLogic(ReferencePageNotifier& page,
                                             std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>> model,
                                             std::shared_ptr<inputs::InputStatusValue> status)
    : inputs::BaseInputLogic<inputs::SettingInt>(std::move(model), std::move(status)), _page(page),
      _current(this->model().defaultValue), _subscription(page.listen([this] { notifyChanged(); })) {}

void ReferenceSettingLogic::update(QWidget*) {
    const std::string id = model().id.toStdString();
    const auto value = _page.parameter(EditableObjectType::edit, id);
    _current = value ? *value : model().defaultValue;
    const GetReferenceParameterStateCommand query(id);
    // A parameter the page has no record of stays normal. For the others an error takes precedence
    // over an edit.
    const bool known = _page.record().parameters()[id] != nullptr;
    status()->set(!known                      ? inputs::InputStatus::normal
                  : _page.isError(query)      ? inputs::InputStatus::error
                  : _page.isEdited(query)     ? inputs::InputStatus::edited
                                              : inputs::InputStatus::normal);
    // Vertex dragging adjusts its ranges by the tolerance, so the previews are redrawn with it.
    if (id == "tolerance") _page.environment().repaintAllPreviews();
}

void ReferenceSettingLogic::setCurrentValue(inputs::SettingInt value) {
    _page.updateEditParameter(model().id.toStdString(), static_cast<int>(value));
}

}  // namespace app
