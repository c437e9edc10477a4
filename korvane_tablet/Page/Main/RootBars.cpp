#include "Page/Main/RootBars.h"

#include "Page/Main/RootPage.h"
#include "Page/Main/SideMenu/SideMenuWidget.h"
#include "Page/Main/StatusLabel/StatusBarWidget.h"

namespace app {

RootBars::RootBars(RootPage& root) : _root(root) {
    RootPageNotifier& notifier = root.sharedState().rootPageNotifier();
    RootSensorState& sensor = root.sensorState();

    const std::vector<SideMenuEnvironment::Listen> common = {
        [&notifier](auto l) { return notifier.listen(std::move(l)); },
        [&sensor](auto l) { return sensor.connectingNotifier().listen(std::move(l)); },
        [&sensor](auto l) { return sensor.sensorStateNotifier().listen(std::move(l)); },
        [&sensor](auto l) { return sensor.sensorInformationNotifier().listen(std::move(l)); },
    };

    _sideMenu.rootPageNotifier = &notifier;
    _sideMenu.sideMenuNotifier = &_sideMenuNotifier;
    _sideMenu.triggers = common;
    _sideMenu.triggers.push_back([this](auto l) { return _sideMenuNotifier.listen(std::move(l)); });
    _sideMenu.isConnected = [&sensor] { return sensor.connectingNotifier().value(); };
    _sideMenu.numberOfLayers = [&sensor] {
        const auto information = sensor.sensorInformationNotifier().value();
        return information ? information->_getValue<int>("number_of_layers", 1) : 1;
    };
    _sideMenu.readState = [this, &notifier, &sensor] {
        SideMenuState s;
        s.viewMode = notifier.viewMode();
        s.connected = sensor.connectingNotifier().value();
        s.sensorStateError = sensor.sensorStateNotifier().value() == qor::SensorState::error;
        if (const auto information = sensor.sensorInformationNotifier().value()) {
            s.maxAreas = information->_getValue<int>("max_areas", 32);
            s.supportsReferenceArea = information->_getValue<bool>("supports_reference_area", false);
            s.supportsMultiLayer = information->_getValue<bool>("supports_multi_layer", false);
            // Until the model selection joins the root page, a model counts as chosen
            // once a sensor has named its product.
            s.sensorModelSelected = information->containsKey("product_name");
        }
        s.expanded = _sideMenuNotifier.isExpanded();
        if (completeSideMenuState) completeSideMenuState(s);
        return s;
    };

    _statusBar.triggers = common;
    _statusBar.readState = [this, &notifier, &sensor] {
        StatusBarState s;
        s.viewMode = notifier.viewMode();
        s.isPausing = notifier.isPausing();
        s.bluetoothLink = notifier.commType() == qor::CommType::bluetooth;
        s.connected = sensor.connectingNotifier().value();
        if (const auto information = sensor.sensorInformationNotifier().value()) {
            if (information->containsKey("product_name")) {
                s.productName = QString::fromStdString(information->productName());
            }
            s.supportsMultiLayer = information->_getValue<bool>("supports_multi_layer", false);
            s.layerMode = information->_getValue<int>("layer_mode", 0);
        }
        if (completeStatusBarState) completeStatusBarState(s);
        return s;
    };
}

void RootBars::install() {
    _root.setSideMenu(new SideMenuWidget(_sideMenu));
    _root.setStatusBar(new StatusBarWidget(_statusBar));
}

}  // namespace app
