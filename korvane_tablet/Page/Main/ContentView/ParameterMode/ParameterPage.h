#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "Common/Subscription.h"

class QScrollArea;
class QVBoxLayout;

namespace app {

class ParameterLogicFactory;
class ParameterPageNotifier;

// The screen of the sensor-parameter mode: the tool bar (when given) above a
// vertically scrolling list of titled groups, one per setting group of the
// selected model that keeps at least one parameter of the page state. Without
// a model or parameters one line says the sensor is not supported. The groups
// are rebuilt when the model or the page's parameter names change; their rows
// follow the page state's values by themselves.
class ParameterPage : public QWidget {
    Q_OBJECT
public:
    ParameterPage(ParameterPageNotifier& page, QWidget* toolBar = nullptr, QWidget* parent = nullptr);
    ~ParameterPage() override;

    QScrollArea* scrollArea() const { return _scroll; }

private:
    void rebuildGroups();

    ParameterPageNotifier& _page;
    std::unique_ptr<ParameterLogicFactory> _factory;
    QScrollArea* _scroll = nullptr;
    QWidget* _content = nullptr;
    std::vector<std::string> _shownNames;
    const void* _shownModel = nullptr;
    bool _built = false;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
