/*
 * Stores the editor's page state and tells listeners about it through one shared signal. The
 * signal carries no value, so a listener is not told which field was set and reads back what it
 * needs. Each setter picks one of two helpers, which decides whether storing an equal value still
 * notifies.
 */
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"

namespace app {

namespace {

template <class T>
void editorModeStoreIfChanged(T& field, T value, const qor::Signal<>& changed) {
    // Setting region 2 twice in a row notifies at most once, so repeated calls during a drag cause
    // no extra repaints.
    if (field == value) return;
    field = value;
    changed.notify();
}

template <class T>
void editorModeStoreAlways(T& field, T value, const qor::Signal<>& changed) {
    // Stored before notifying, so listeners read the new value. Setting area 2 twice notifies
    // twice, which lets a caller trigger a refresh with the same value.
    field = value;
    changed.notify();
}

}  // namespace

void EditorModePageNotifier::setCurrentAreaId(std::int64_t value) { editorModeStoreAlways(_currentAreaId, value, _changed); }
void EditorModePageNotifier::setCurrentLayerId(std::int64_t value) {
    editorModeStoreAlways(_currentLayerId, value, _changed);
}
void EditorModePageNotifier::setCurrentRegionId(std::int64_t value) {
    editorModeStoreIfChanged(_currentRegionId, value, _changed);
}
void EditorModePageNotifier::setCurrentVertex(std::int64_t value) {
    editorModeStoreIfChanged(_currentVertex, value, _changed);
}
void EditorModePageNotifier::setIsVertexMoving(bool value) { editorModeStoreIfChanged(_isVertexMoving, value, _changed); }
void EditorModePageNotifier::setIsRegionMoving(bool value) { editorModeStoreIfChanged(_isRegionMoving, value, _changed); }
void EditorModePageNotifier::setIsSetDelayForEachArea(bool value) {
    editorModeStoreAlways(_isSetDelayForEachArea, value, _changed);
}
void EditorModePageNotifier::setIsTeaching(bool value) { editorModeStoreAlways(_isTeaching, value, _changed); }
void EditorModePageNotifier::setIsInTeachingSetting(bool value) {
    editorModeStoreAlways(_isInTeachingSetting, value, _changed);
}
void EditorModePageNotifier::setPolygonEditMode(PolygonEditMode value) {
    editorModeStoreAlways(_polygonEditMode, value, _changed);
}

void EditorModePageNotifier::setInDeleteRangeVertices(std::set<int> value) {
    inDeleteRangeVertices = std::move(value);
    _changed.notify();
}

}  // namespace app
