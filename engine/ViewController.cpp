#include "ViewController.h"

namespace engine {

ViewController::ViewController(int width, int height, const EngineProject& project)
    : _engine(Engine::create(project, &_error)) {
    if (!_engine) return;
    _view = _engine->startApp(&_error);
    if (_view) _view->resize(width, height);
}

ViewController::~ViewController() {
    // The view's code lives in `app` and may use the messenger: it goes first.
    delete _view.data();
    _engine.reset();
}

void ViewController::forceRedraw() {
    if (_view) _view->update();
}

}  // namespace engine
