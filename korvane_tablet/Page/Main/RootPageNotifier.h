#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "Common/Signal.h"
#include "Page/Main/OperationMode.h"
#include "Page/Main/ViewMode.h"
#include "VntLib/Protocol/CommType.h"

namespace app {

class SensorModelBase;

// Application-wide state: the asked view mode, the selected sensor model, the link
// type and the flags every screen reads.
//
// The view mode and the flags store and notify also when the value is unchanged (a
// screen that sets the same mode again still gets its switch); only commType and the
// sensor model compare before they store.
class RootPageNotifier {
public:
    RootPageNotifier() = default;
    RootPageNotifier(const RootPageNotifier&) = delete;
    RootPageNotifier& operator=(const RootPageNotifier&) = delete;

    // The widget whose top-level window is the program's own window: the close item
    // greyed while writing belongs to that window, never to whatever window has focus.
    void setWindowAnchor(QWidget* anchor) { _windowAnchor = anchor; }

    ViewMode viewMode() const { return _viewMode; }
    void setViewMode(ViewMode mode);
    OperationMode operationMode() const;

    bool isPausing() const { return _isPausing; }
    void setIsPausing(bool value);
    bool isReadingFromSensor() const { return _isReadingFromSensor; }
    void setIsReadingFromSensor(bool value);
    bool isWritingToSensor() const { return _isWritingToSensor; }
    // Stores the flag, greys (true) or enables (false) the window's close item, then notifies.
    void setIsWritingToSensor(bool value);
    // A connection's start-up or a Read All is filling the pages from the sensor. Meanwhile the
    // window's close item is greyed (a close asked waits for the fill to end, as for a write)
    // and the project cannot be saved: nothing may see the pages half filled. Each begin is
    // matched by one end; both notify.
    bool isFillingPages() const { return _pageFills > 0; }
    void beginFillingPages();
    void endFillingPages();
    bool editDiscardFlag() const { return _editDiscardFlag; }
    void setEditDiscardFlag(bool value);
    bool isResizing() const { return _isResizing; }
    void setIsResizing(bool value);
    bool showedIgnoreMaxTimeMessage() const { return _showedIgnoreMaxTimeMessage; }
    // Sets the flag (it is never cleared) and notifies.
    void setShowedIgnoreMaxTimeMessage();

    // The selected sensor model plug-in (none without one). Stores and notifies only
    // when it changes; the plug-in is owned by whoever selected it.
    const SensorModelBase* sensorModel() const { return _sensorModel; }
    void setSensorModel(const SensorModelBase* model);

    qor::CommType commType() const { return _commType; }
    // Stores and notifies only when the link type changes.
    void setCommType(qor::CommType type);

    // Greys or enables the close item of the program's window; without a window the
    // diagnostic line is printed and nothing else happens.
    void disableCloseButton();
    void enableCloseButton();

    // Direct writes for callers that store first and notify after.
    void assignIsPausing(bool value) { _isPausing = value; }
    void assignEditDiscardFlag(bool value) { _editDiscardFlag = value; }
    void notifyListeners() const { _changed.notify(); }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    void setCloseItem(bool enabled);
    // The close item follows the write and the fills under way.
    void updateCloseItem();

    ViewMode _viewMode = ViewMode::monitor;
    bool _isPausing = false;
    bool _isReadingFromSensor = false;
    bool _isWritingToSensor = false;
    int _pageFills = 0;
    bool _editDiscardFlag = false;
    bool _isResizing = false;
    bool _showedIgnoreMaxTimeMessage = false;
    qor::CommType _commType = qor::CommType::ethernet;
    const SensorModelBase* _sensorModel = nullptr;
    QPointer<QWidget> _windowAnchor;
    qor::Signal<> _changed;
};

}  // namespace app
