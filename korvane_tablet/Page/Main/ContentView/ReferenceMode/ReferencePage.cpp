/*
 * Builds the page's fixed layout: an optional tool bar on top, and below it a row with the
 * settings, the canvas and an optional preview. The settings column is created here, while the
 * other widgets are passed in and become children of the page through the layout.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferencePage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Page/Main/ContentView/EditorMode/EditorPageColumns.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceSettingWidget.h"

namespace app {

ReferencePage::ReferencePage(ReferencePageNotifier& page, QWidget* toolBar, QWidget* canvas, QWidget* preview,
                             QWidget* parent, ReferenceGenerationTiming timing)
    : QWidget(parent) {
    setObjectName(ReferencePageKeys::page());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (toolBar) layout->addWidget(toolBar);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(new ReferenceSettingWidget(page, this, timing));
    row->addWidget(EditorPageColumns::line(this));
    if (canvas) {
        row->addWidget(canvas, 1);
    } else {
        // Without a canvas the stretch takes up the free width, so the settings column stays at
        // the left.
        row->addStretch(1);
    }
    if (preview) {
        row->addWidget(EditorPageColumns::line(this));
        row->addWidget(preview);
    }
    layout->addLayout(row, 1);
}

}  // namespace app
