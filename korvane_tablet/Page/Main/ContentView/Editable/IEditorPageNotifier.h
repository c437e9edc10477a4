#pragma once

#include "Page/Main/ContentView/Editable/IEditorPageNotifierBase.h"
#include "Page/Main/ContentView/Editable/IParameterPage.h"

namespace app {

// An editing page that adopts content of type T in one piece:
//   area editor (LayerDrawRecordNotifier)          std::vector<qor::AreaRecord>
//   reference area (ReferencePageNotifier)         ReferenceAreaEditRecord
//   region parameters (RegionParameterPageNotifier) qor::AreaParameterData
//   sensor parameters (ParameterPageNotifier)      std::vector<qor::ParameterEntry>
// One setDefault(QWidget*) in the page overrides the declaration of both bases.
template <class T>
class IEditorPageNotifier : public IEditorPageNotifierBase, public IParameterPage<T> {
public:
    using IEditorPageNotifierBase::setDefault;
};

}  // namespace app
