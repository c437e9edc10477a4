#include "Page/Main/ContentView/ReferenceMode/ReferencePage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Page/Main/ContentView/ReferenceMode/ReferencePageKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceSettingWidget.h"

namespace app {

namespace {

QFrame* referencePageLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return line;
}

}  // namespace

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
    row->addWidget(referencePageLine(this));
    if (canvas) {
        row->addWidget(canvas, 1);
    } else {
        row->addStretch(1);
    }
    if (preview) {
        row->addWidget(referencePageLine(this));
        row->addWidget(preview);
    }
    layout->addLayout(row, 1);
}

}  // namespace app
