#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "Engine.h"

namespace engine {

// The engine's view: creates the engine from the project and starts `app`, whose
// root widget is the view. Destroying the controller ends the view, then the engine.
class ViewController {
public:
    ViewController(int width, int height, const EngineProject& project);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Null when `app` could not be loaded.
    Engine* engine() const { return _engine.get(); }
    // Null when there is no engine or `app` gave no root widget.
    QWidget* view() const { return _view.data(); }
    // Why engine() or view() is null, one line.
    const QString& errorString() const { return _error; }

    void forceRedraw();

private:
    QString _error;  // first: the engine's creation writes it
    std::unique_ptr<Engine> _engine;
    QPointer<QWidget> _view;
};

}  // namespace engine
