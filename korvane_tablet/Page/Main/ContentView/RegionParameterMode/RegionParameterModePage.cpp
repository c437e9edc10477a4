/*
 * Builds the fixed layout of the mode once, in the constructor. The optional tool bar and preview
 * list become children of this page through the layouts.
 */
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModePage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Page/Main/ContentView/RegionParameterMode/RegionParameterWidget.h"

namespace app {

RegionParameterModePage::RegionParameterModePage(RegionParameterPageNotifier& page, RegionParameterModeEnvironment env,
                                                 QWidget* toolBar, QWidget* previewList, QWidget* parent)
    : QWidget(parent), _env(std::move(env)) {
    setObjectName(QStringLiteral("regionParameter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (toolBar) column->addWidget(toolBar);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Takes the member _env because the parameter has already been moved from.
    _panel = new RegionParameterWidget(page, _env, this);
    row->addWidget(_panel, 1);
    if (previewList) row->addWidget(previewList, 0);
    // The stretch of 1 gives this row the height the tool bar leaves.
    column->addLayout(row, 1);
}

}  // namespace app
