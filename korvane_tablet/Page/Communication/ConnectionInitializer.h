#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "Dialog/MessageDialog.h"
#include "Page/Communication/ConnectionInitializerEnvironment.h"
#include "VntLib/Protocol/ComStatus.h"

namespace app {

// Turns a fresh link into one ready for work: connects when no link is up, reads the sensor
// information until the sensor has finished starting, chooses the model plug-in, asks for the
// Bluetooth password on a Bluetooth link, sizes the canvases to the sensor's layers, reads the
// areas, the reference parameters and area, the region parameters and the sensor parameters into
// the pages, offers to discard pending edits, switches to the monitor and starts the measurement.
//
// A run that ends short (a failed or cancelled step) closes the link before it tells the holder of
// the pages' data its end, which puts the pages back as they were when the run began.
//
// Every caller makes a new one per connection; it keeps nothing between runs. All sensor traffic
// goes through the sensor service, which shows its own progress and error dialogs; this class adds
// the order of the steps, the decisions between them and the sequence's own messages. After every
// await it stops quietly when its screen is gone.
class ConnectionInitializer {
public:
    ConnectionInitializer(QWidget* context, ConnectionInitializerEnvironment environment);

    // The whole sequence; true when the measurement was started.
    QCoro::Task<bool> perform();
    // Reads the information until the sensor has started and chooses the plug-in; false when the
    // information could not be read (the link is then closed) or the screen is gone.
    QCoro::Task<bool> loadInformation();

private:
    struct FailedLayer {
        int areaId;
        int layerId;
    };
    using StatusStep = std::function<QCoro::Task<qor::ComStatus>()>;

    bool _gone() const { return !_context; }
    bool _isBluetooth() const;
    bool _isMonitorView() const;
    bool _isAreaEditorView() const;
    void _switchToMonitor() const;
    std::vector<IEditorPageNotifierBase*> _editPages() const;

    QCoro::Task<bool> _processToStartAcquisition(ConnectionInitializerEnvironment::HeldPages held);
    // The start-up from the scan log's unloading on, over the pages held as it began; `read`
    // becomes true once the pages hold the sensor's values.
    QCoro::Task<bool> _startUp(ConnectionInitializerEnvironment::HeldPages held, bool& read);
    QCoro::Task<bool> _authenticateBle();
    // keepEdits: the reads keep the pages' pending edits; otherwise the sensor's values replace them.
    QCoro::Task<bool> _readParamsToStartAcquisition(bool keepEdits);
    QCoro::Task<bool> _readAllAreas();
    QCoro::Task<bool> _loadReferenceParameListThenReadParams();
    QCoro::Task<bool> _readReferenceArea();
    QCoro::Task<bool> _loadReadRegionParameter();
    QCoro::Task<qor::ComStatus> _readRegionParamList();
    QCoro::Task<qor::ComStatus> _readRegionParams();
    QCoro::Task<bool> _loadReadParameter();
    QCoro::Task<qor::ComStatus> _readSensorSettings();
    QCoro::Task<qor::ComStatus> _readReferenceParameters();
    QCoro::Task<bool> _loadListThenReadParam(StatusStep list, StatusStep read);
    QCoro::Task<qor::ComStatus> _loadParamListHelper(StatusStep loader, QStringList errorLines);
    QCoro::Task<> _showMessageToDiscardEditData();
    QCoro::Task<> _showReadError();

    QPointer<QWidget> _context;
    ConnectionInitializerEnvironment _env;
    std::unique_ptr<inputs::MessageDialog> _dialog;
};

}  // namespace app
