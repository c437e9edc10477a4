/*
 * Keeps one canvas's state and tells listeners when a setter really changes a value. The viewport
 * matrix drives the scale: its listener, registered in the constructor, passes the new zoom to
 * setScale, which notifies in turn. The scene matrix and the canvas size are stored without
 * notifying, so whoever sets them must ask for a repaint if one is needed.
 */
#include "Model/CanvasStateNotifier.h"

#include <cmath>

#include "Common/MathConstants.h"
#include "canvas/Translations.h"

namespace canvas {

CanvasStateNotifier::CanvasStateNotifier(int layerIndex)
    : _name(Translations::current().layer() + QString::number(layerIndex + 1)), _currentLayerId(layerIndex) {
    addListenerToViewPortTransformationIfNecessary("canvasState.scale", [this] {
        // With a uniform zoom and no rotation, m11 is the zoom itself.
        setScale(_viewPortTransformation.value().m11());
    });
}

CanvasStateNotifier::~CanvasStateNotifier() { dispose(); }

void CanvasStateNotifier::setCurrentLayerId(int value) {
    if (_currentLayerId == value) return;
    _currentLayerId = value;
    notifyListeners();
}

void CanvasStateNotifier::setCurrentAreaId(int value) {
    if (_currentAreaId == value) return;
    _currentAreaId = value;
    notifyListeners();
}

void CanvasStateNotifier::setCurrentRegionId(int value) {
    if (_currentRegionId == value) return;
    _currentRegionId = value;
    notifyListeners();
}

void CanvasStateNotifier::setIsFlip(bool value) {
    if (_isFlip == value) return;
    _isFlip = value;
    notifyListeners();
}

void CanvasStateNotifier::setSceneTransMat(const QTransform& matrix) {
    if (matrix == _sceneTransMat) return;
    _sceneTransMat = matrix;
    bool invertible = false;
    const QTransform inverse = matrix.inverted(&invertible);
    // A singular matrix (a zero scale) maps every point to one: its inverse is kept
    // as the identity rather than as a matrix of infinities.
    _inverseSceneTransMat = invertible ? inverse : QTransform();
}

void CanvasStateNotifier::setScale(double value) {
    if (_scale == value) return;
    _scale = value;
    notifyListeners();
}

void CanvasStateNotifier::setRotation(double rad) {
    // A NaN would survive the reduction below and then differ from every later angle.
    if (!std::isfinite(rad)) return;
    if (std::abs(rad - _rotation) <= 1e-10) return;
    double reduced = std::fmod(rad, qor::kTwoPi);
    // fmod keeps the sign of its argument, so -pi/2 becomes 3pi/2 here.
    if (reduced < 0) reduced += qor::kTwoPi;
    // Adding a full turn to a tiny negative remainder such as -1e-20 rounds to exactly 2pi, which
    // the half-open range excludes.
    if (reduced >= qor::kTwoPi) reduced = 0;
    _rotation = reduced;
    _previewRotation = reduced;
    _rotationDirty = true;
    // Rotation listeners get the angle as it was passed in, which may lie outside [0, 2pi).
    _rotationValue.publish(rad);
    notifyListeners();
}

void CanvasStateNotifier::updateRotation(double delta) {
    // The delta counts from the committed rotation and does not add up: calls with 0.1 and then
    // 0.2 preview a turn of 0.2.
    _previewRotation = _rotation + delta;
    notifyListeners();
}

qor::Subscription CanvasStateNotifier::addRadListner(std::function<void()> listener) {
    return _rotationValue.listen(std::move(listener));
}

void CanvasStateNotifier::setCanvasSize(QSizeF size) {
    if (size == _canvasSize) return;
    _canvasSize = size;
    _center = QPointF(size.width() / 2, size.height() / 2);
}

TransformInformation CanvasStateNotifier::viewPortTransformInformation() const {
    return TransformInformation::fromTransform(_viewPortTransformation.value());
}

bool CanvasStateNotifier::addListenerToViewPortTransformationIfNecessary(const std::string& key,
                                                                       std::function<void()> listener) {
    // A second listener under a used key is dropped and the first stays registered.
    if (_viewPortListeners.count(key) != 0) return false;
    _viewPortListeners.emplace(key, _viewPortTransformation.listen(std::move(listener)));
    return true;
}

void CanvasStateNotifier::dispose() {
    // The destructor runs this again after an explicit call, and then finds nothing left to drop.
    _viewPortListeners.clear();
    tappedService.reset();
    dragTarget.reset();
    hoveredService.reset();
    repaintAllCallback = nullptr;
}

}  // namespace canvas
