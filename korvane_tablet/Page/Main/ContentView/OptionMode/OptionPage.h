#pragma once

#include <QPointer>
#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace app {

// The page of the view mode `options`: the tool bar (when given) above a scrolling list
// of the communication, measurement-view, area-edit (only for sensors without
// multi-layer support), logging and about sections. Settings are read when their
// section is built and written at once on every change; nothing is sent to the sensor.
// The licence pages are pushed above the page and taken away with their back buttons.
//
// The environment is copied; the preference store and everything the environment's
// operations reach must outlive the page.
class OptionPage : public QWidget {
    Q_OBJECT
public:
    explicit OptionPage(OptionPageEnvironment environment, QWidget* toolBar = nullptr, QWidget* parent = nullptr);

    // Pages above the options list (licence pages), topmost last.
    int pageDepth() const;
    void pushPage(QWidget* page);
    void popPage();

    const OptionPageEnvironment& environment() const { return _environment; }

private:
    void rebuildSections();

    OptionPageEnvironment _environment;
    QStackedLayout* _stack = nullptr;
    QScrollArea* _scroll = nullptr;
    QPointer<QWidget> _sections;
    bool _multiLayer = false;
    qor::Subscription _subscription;
};

}  // namespace app
