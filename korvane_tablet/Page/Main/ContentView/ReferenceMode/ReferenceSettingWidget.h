#pragma once

#include <QScrollArea>

#include "Page/Main/ContentView/EditorMode/EditorPageColumns.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceGenerationTiming.h"

namespace app {

class ReferencePageNotifier;

// The left column of the reference page: the reference parameter panel, a divider and the
// reference region panel, scrolling vertically at a fixed width.
class ReferenceSettingWidget : public QScrollArea {
public:
    ReferenceSettingWidget(ReferencePageNotifier& page, QWidget* parent = nullptr,
                           ReferenceGenerationTiming timing = ReferenceGenerationTiming());

    static constexpr int columnWidth = EditorPageColumns::leftWidth;
};

}  // namespace app
