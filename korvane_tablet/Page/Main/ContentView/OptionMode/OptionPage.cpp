/*
 * Hosts the options list at the bottom of a stack of pages. The constructor sets up the stack and
 * the scroll area, then rebuildSections() fills the area from the page's own copy of the
 * environment. The same method runs again when multi-layer support changes, since that decides
 * whether the area-edit section is present. Pages above the list come and go through pushPage()
 * and popPage(), which the about section reaches through a PageNavigator.
 */
#include "Page/Main/ContentView/OptionMode/OptionPage.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/AppInformationWidget.h"
#include "Page/Main/ContentView/OptionMode/AreaEditSettingWidget.h"
#include "Page/Main/ContentView/OptionMode/ConnectionSettingWidget.h"
#include "Page/Main/ContentView/OptionMode/LoggingSettingWidget.h"
#include "Page/Main/ContentView/OptionMode/MeasurementSettingWidget.h"

namespace app {

// The parameter is moved from here, so the body must read _environment. Sections get references to
// this member, not to the caller's object.
OptionPage::OptionPage(OptionPageEnvironment environment, QWidget* toolBar, QWidget* parent)
    : QWidget(parent), _environment(std::move(environment)) {
    setObjectName(OptionPageKey::page());
    _stack = new QStackedLayout(this);
    auto* main = new QWidget(this);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (toolBar) column->addWidget(toolBar);
    _scroll = new QScrollArea(main);
    _scroll->setObjectName(OptionPageKey::list());
    _scroll->setFrameShape(QFrame::NoFrame);
    // It holds controls: Tab goes to them, and the area scrolls to the one with the keyboard;
    // the area itself is no Tab stop (it would show no mark of having the keyboard).
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setWidgetResizable(true);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(_scroll, 1);
    // The options list is entry 0 of the stack; pageDepth() and popPage() rely on that.
    _stack->addWidget(main);

    _multiLayer = _environment.supportsMultiLayer.value();
    _subscription = _environment.supportsMultiLayer.subscribe([this] {
        const bool multiLayer = _environment.supportsMultiLayer.value();
        // A notification that repeats the known value is ignored, so the list and its scroll
        // position are not thrown away without need.
        if (multiLayer == _multiLayer) return;
        _multiLayer = multiLayer;
        rebuildSections();
    });
    rebuildSections();
}

void OptionPage::rebuildSections() {
    auto* sections = new QWidget;
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(8);
    PageNavigator navigator{[this](QWidget* page) { pushPage(page); }, [this] { popPage(); }};
    column->addWidget(new ConnectionSettingWidget(_environment));
    column->addWidget(new MeasurementSettingWidget(_environment));
    if (!_multiLayer) column->addWidget(new AreaEditSettingWidget(_environment));
    column->addWidget(new LoggingSettingWidget(_environment));
    column->addWidget(new AppInformationWidget(_environment, navigator));
    column->addStretch(1);
    _sections = sections;
    // The old list goes with takeWidget; the new one takes its place.
    if (QWidget* old = _scroll->takeWidget()) old->deleteLater();
    _scroll->setWidget(sections);
}

// The options list itself is not counted: with one licence page open the stack holds 2 widgets and
// the depth is 1.
int OptionPage::pageDepth() const { return _stack->count() - 1; }

void OptionPage::pushPage(QWidget* page) {
    _stack->addWidget(page);
    _stack->setCurrentWidget(page);
}

void OptionPage::popPage() {
    // With only the options list left there is nothing to pop, so an extra call does nothing.
    if (_stack->count() <= 1) return;
    QWidget* top = _stack->widget(_stack->count() - 1);
    _stack->removeWidget(top);
    _stack->setCurrentIndex(_stack->count() - 1);
    // removeWidget() does not delete the page. Deletion is deferred because the pop can come from
    // a button on that very page.
    top->deleteLater();
}

}  // namespace app
