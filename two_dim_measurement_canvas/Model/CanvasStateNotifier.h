#pragma once

#include <functional>
#include <map>
#include <string>

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include "Common/ObservableValue.h"
#include "Common/Signal.h"
#include "Model/TransformInformation.h"
#include "Painter/Interfaces/AbstViewItemService.h"

namespace canvas {

// The observable state of one canvas: what it shows, its rotation, mirroring, zoom
// and size, the scene and viewport matrices and the press and hover state of the
// pointer dispatcher. Each setter says whether it tells listeners.
class CanvasStateNotifier {
public:
    explicit CanvasStateNotifier(int layerIndex);
    ~CanvasStateNotifier();
    CanvasStateNotifier(const CanvasStateNotifier&) = delete;
    CanvasStateNotifier& operator=(const CanvasStateNotifier&) = delete;

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) { return _changed.listen(std::move(listener)); }
    void notifyListeners() const { _changed.notify(); }

    const QString& name() const { return _name; }

    std::function<void()> repaintAllCallback;

    int currentLayerId() const { return _currentLayerId; }
    void setCurrentLayerId(int value);
    int currentAreaId() const { return _currentAreaId; }
    void setCurrentAreaId(int value);
    int currentRegionId() const { return _currentRegionId; }
    void setCurrentRegionId(int value);
    bool isFlip() const { return _isFlip; }
    void setIsFlip(bool value);

    // Scene matrix of the current area generator and its inverse; stored silently.
    const QTransform& sceneTransMat() const { return _sceneTransMat; }
    const QTransform& inverseSceneTransMat() const { return _inverseSceneTransMat; }
    void setSceneTransMat(const QTransform& matrix);

    qor::ObservableValue<bool>& interactionEnabled() { return _interactionEnabled; }
    const qor::ObservableValue<bool>& interactionEnabled() const { return _interactionEnabled; }

    double scale() const { return _scale; }
    void setScale(double value);

    // Committed rotation in [0, 2pi); the preview adds an unfinished two-finger turn.
    double rotation() const { return _rotation; }
    double previewRotation() const { return _previewRotation; }
    bool rotationDirty() const { return _rotationDirty; }
    const qor::ObservableValue<double>& rotationValue() const { return _rotationValue; }
    void setRotation(double rad);
    void updateRotation(double delta);
    [[nodiscard]] qor::Subscription addRadListner(std::function<void()> listener);

    QSizeF canvasSize() const { return _canvasSize; }
    QPointF center() const { return _center; }
    void setCanvasSize(QSizeF size);

    bool twoFingerRotation = true;
    bool showName = false;
    bool areaOnTop = false;

    qor::ObservableValue<QTransform>& viewPortTransformation() { return _viewPortTransformation; }
    const qor::ObservableValue<QTransform>& viewPortTransformation() const { return _viewPortTransformation; }
    TransformInformation viewPortTransformInformation() const;
    // Adds a listener to the viewport transformation unless one was added under
    // the same key before; answers whether it was added.
    bool addListenerToViewPortTransformationIfNecessary(const std::string& key, std::function<void()> listener);
    bool hasViewPortListener(const std::string& key) const { return _viewPortListeners.count(key) != 0; }

    QPainterPath detectableAreaPath;

    AbstViewItemService::Ptr tappedService;
    AbstViewItemService::Ptr dragTarget;
    AbstViewItemService::Ptr hoveredService;

    // Forgets every registered listener; the state is not used afterwards.
    void dispose();

private:
    qor::Signal<> _changed;
    QString _name;
    int _currentLayerId;
    int _currentAreaId = 0;
    QTransform _sceneTransMat;
    QTransform _inverseSceneTransMat;
    int _currentRegionId = 0;
    qor::ObservableValue<bool> _interactionEnabled{true};
    double _scale = 1;
    double _rotation = 0;
    double _previewRotation = 0;
    bool _rotationDirty = false;
    qor::ObservableValue<double> _rotationValue{0.0};
    bool _isFlip = false;
    QSizeF _canvasSize{0, 0};
    QPointF _center{0, 0};
    qor::ObservableValue<QTransform> _viewPortTransformation;
    std::map<std::string, qor::Subscription> _viewPortListeners;
};

}  // namespace canvas
