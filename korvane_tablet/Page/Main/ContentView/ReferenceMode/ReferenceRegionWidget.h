#pragma once

#include <vector>

#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceGenerationTiming.h"

class QLabel;
class QPushButton;

namespace inputs {
class CustomIconButton;
}

namespace app {

class DataTableWidget;
class ReferencePageNotifier;

// The reference region panel: a title with the layer's status dot that folds the panel, and below
// it the three edit-mode buttons, Generate, the "Point Coordinate" row with Add and Delete, and the
// vertex table of the current layer. Rebuilds its state from the page state on every change.
class ReferenceRegionWidget : public QWidget {
public:
    explicit ReferenceRegionWidget(ReferencePageNotifier& page, QWidget* parent = nullptr,
                                   ReferenceGenerationTiming timing = ReferenceGenerationTiming());

    // Refills the table and the buttons' states from the page state.
    void refresh();

    void _afterGenerate();

private:
    void _generate();

    ReferencePageNotifier& _page;
    ReferenceGenerationTiming _timing;
    QLabel* _status = nullptr;
    QPushButton* _header = nullptr;
    QWidget* _body = nullptr;
    inputs::CustomIconButton* _modeButtons[3] = {};
    QPushButton* _generateButton = nullptr;
    inputs::CustomIconButton* _add = nullptr;
    inputs::CustomIconButton* _remove = nullptr;
    DataTableWidget* _table = nullptr;
    bool _generating = false;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
