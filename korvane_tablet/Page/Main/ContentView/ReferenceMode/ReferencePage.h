#pragma once

#include <QWidget>

#include "Page/Main/ContentView/ReferenceMode/ReferenceGenerationTiming.h"

namespace app {

class ReferencePageNotifier;

// The screen of the reference-area editor: the tool bar (when given) across the top; below it,
// side by side, the left column (reference parameters and region panel), the shared canvas (when
// given) and the area preview list (when given), separated by thin grey lines.
class ReferencePage : public QWidget {
public:
    ReferencePage(ReferencePageNotifier& page, QWidget* toolBar = nullptr, QWidget* canvas = nullptr,
                  QWidget* preview = nullptr, QWidget* parent = nullptr,
                  ReferenceGenerationTiming timing = ReferenceGenerationTiming());
};

}  // namespace app
