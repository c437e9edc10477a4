#pragma once

#include <QCoro/QCoroTask>

class QWidget;

namespace app {

class LayerDrawRecordNotifier;

// The tool bar's entry points of the edit operations; what they do depends on the view mode.
class AreaEditOperationLogic {
public:
    static void deselect(LayerDrawRecordNotifier& model);
    static void selectAll(LayerDrawRecordNotifier& model);
    // The rotation dialog, then every area turned by the confirmed angle.
    static QCoro::Task<> rotateArea(QWidget* context, LayerDrawRecordNotifier& model);
    static void reset(LayerDrawRecordNotifier& model);
    static void deleteLayers(LayerDrawRecordNotifier& model);
    static void paste(LayerDrawRecordNotifier& model);
    static void copy(LayerDrawRecordNotifier& model);
    static QCoro::Task<> cut(LayerDrawRecordNotifier& model);
    // Forced repaint of every canvas's area layer and of every preview.
    static void _repaint(LayerDrawRecordNotifier& model);
};

}  // namespace app
