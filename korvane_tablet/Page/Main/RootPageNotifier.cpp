/*
 * Each setter stores its value before it notifies, so a listener that reads back sees the new
 * state. The write flag and the count of fills share the close item: their setters recompute it
 * between storing and notifying, so listeners also run with the item already up to date.
 */
#include "Page/Main/RootPageNotifier.h"

#include <cstdio>

#include "Page/Main/ViewModeExtension.h"
#include "Page/Main/WindowCloseItem.h"

namespace app {

void RootPageNotifier::setViewMode(ViewMode mode) {
    _viewMode = mode;
    _changed.notify();
}

OperationMode RootPageNotifier::operationMode() const {
    return ViewModeExtension::operation(_viewMode);
}

void RootPageNotifier::setIsPausing(bool value) {
    _isPausing = value;
    _changed.notify();
}

void RootPageNotifier::setIsReadingFromSensor(bool value) {
    _isReadingFromSensor = value;
    _changed.notify();
}

void RootPageNotifier::setIsWritingToSensor(bool value) {
    _isWritingToSensor = value;
    updateCloseItem();
    _changed.notify();
}

void RootPageNotifier::beginFillingPages() {
    ++_pageFills;
    updateCloseItem();
    _changed.notify();
}

void RootPageNotifier::endFillingPages() {
    // An end without a begin leaves the count at 0; at -1 the next begin would only reach 0 and
    // leave the item enabled.
    if (_pageFills > 0) --_pageFills;
    updateCloseItem();
    _changed.notify();
}

void RootPageNotifier::updateCloseItem() {
    // Either reason alone greys the item: when a write ends with one fill open, it stays grey
    // until that fill ends.
    if (_isWritingToSensor || _pageFills > 0) {
        disableCloseButton();
    } else {
        enableCloseButton();
    }
}

void RootPageNotifier::setEditDiscardFlag(bool value) {
    _editDiscardFlag = value;
    _changed.notify();
}

void RootPageNotifier::setIsResizing(bool value) {
    _isResizing = value;
    _changed.notify();
}

void RootPageNotifier::setShowedIgnoreMaxTimeMessage() {
    _showedIgnoreMaxTimeMessage = true;
    _changed.notify();
}

void RootPageNotifier::setSensorModel(const SensorModelBase* model) {
    if (_sensorModel == model) return;
    _sensorModel = model;
    _changed.notify();
}

void RootPageNotifier::setCommType(qor::CommType type) {
    if (_commType == type) return;
    _commType = type;
    _changed.notify();
}

// Leaves no reason behind, so the next write or fill change recomputes the item and may overrule
// this.
void RootPageNotifier::disableCloseButton() {
    setCloseItem(false);
}

void RootPageNotifier::enableCloseButton() {
    setCloseItem(true);
}

void RootPageNotifier::setCloseItem(bool enabled) {
    // The QPointer reads null once the anchor is destroyed, so a late call ends at the message.
    QWidget* window = _windowAnchor ? _windowAnchor->window() : nullptr;
    if (!window || !window->isWindow()) {
        std::printf("ウィンドウが見つかりません\n");
        std::fflush(stdout);
        return;
    }
    WindowCloseItem::setEnabled(window, enabled);
}

}  // namespace app
