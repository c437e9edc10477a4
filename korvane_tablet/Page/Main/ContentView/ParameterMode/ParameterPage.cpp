/*
 * Builds the scrolling list of setting groups from two sources: the selected model gives the
 * groups and their rows, and the page state gives the parameter names that may appear. Both
 * sources call rebuildGroups(), which compares them with what is shown and replaces the whole
 * content only on a difference. The rows get their logic from the factory, so plain value changes
 * need no rebuild here.
 */
#include "Page/Main/ContentView/ParameterMode/ParameterPage.h"

#include <algorithm>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Page/Main/ContentView/ParameterMode/ParameterLogicFactory.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPageNotifier.h"
#include "Page/Model/SensorModelBase.h"
#include "SettingItem/SettingContainerWidget.h"
#include "i18n/LocaleSettings.h"

namespace app {

ParameterPage::ParameterPage(ParameterPageNotifier& page, QWidget* toolBar, QWidget* parent)
    : QWidget(parent), _page(page), _factory(std::make_unique<ParameterLogicFactory>(page)) {
    setObjectName(QStringLiteral("sensorParameter"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (toolBar) layout->addWidget(toolBar);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("sensorParameter.list"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // It holds controls: Tab goes to them, and the area scrolls to the one with the keyboard;
    // the area itself is no Tab stop (it would show no mark of having the keyboard).
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setWidgetResizable(true);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(_scroll, 1);

    _subscriptions.push_back(_page.listen([this] { rebuildGroups(); }));
    _subscriptions.push_back(_page.environment().subscribeSensorModel([this] { rebuildGroups(); }));
    rebuildGroups();
}

// Defined here because the header only forward-declares ParameterLogicFactory, and unique_ptr
// needs the complete type to delete it.
ParameterPage::~ParameterPage() = default;

void ParameterPage::rebuildGroups() {
    const SensorModelBase* model = _page.environment().model();
    const auto names = _page.paramNameList();
    // The page notifies on value changes too, and a rebuild then would destroy the control being
    // edited. _built is needed for the first call: without a model and names, the empty initial
    // members would already match and the line for an unsupported sensor would not appear.
    if (_built && names == _shownNames && model == _shownModel) return;
    _built = true;
    _shownNames = names;
    _shownModel = model;

    // The position is read before the content is replaced, so that it can be restored at the end.
    const int scrolled = _scroll->verticalScrollBar()->value();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(20);
    int groups = 0;
    if (model) {
        for (const auto& container : model->settings().containers()) {
            inputs::SettingContainerModel kept{container.title, {}};
            for (const auto& item : container.items) {
                // A row is kept only if the page state holds a parameter of the same name; rows
                // the sensor lacks are left out.
                if (item && std::find(names.begin(), names.end(), item->id.toStdString()) != names.end()) {
                    kept.items.push_back(item);
                }
            }
            // A group without rows is skipped before it takes a number, so object names count
            // shown groups only: if the first container is dropped, the second becomes group 0.
            if (kept.items.empty()) continue;
            auto* group = new inputs::SettingContainerWidget(kept, *_factory, content);
            group->setObjectName(QStringLiteral("sensorParameter.group.%1").arg(groups++));
            column->addWidget(group);
        }
    }
    if (groups == 0) {
        const auto& texts = LocaleSettings::instance().currentTranslations().parameter().notSupported();
        auto* line = new QLabel(texts.title() + QStringLiteral(" : ") + texts.message(), content);
        line->setObjectName(QStringLiteral("sensorParameter.notSupported"));
        line->setWordWrap(true);
        column->addWidget(line);
    }
    column->addStretch(1);
    _scroll->setWidget(content);  // deletes the previous groups
    _content = content;
    // The scroll bar limits the value to its range, so a shorter list ends up at its end.
    _scroll->verticalScrollBar()->setValue(scrolled);
}

}  // namespace app
