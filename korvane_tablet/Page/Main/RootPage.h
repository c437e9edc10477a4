#pragma once

#include <QWidget>

namespace engine {
class Messenger;
}

namespace app {

// The application's root widget, embedded by the host as its central widget.
class RootPage : public QWidget {
    Q_OBJECT
public:
    explicit RootPage(engine::Messenger* messenger, QWidget* parent = nullptr);

    engine::Messenger* messenger() const { return _messenger; }

private:
    engine::Messenger* _messenger;
};

}  // namespace app
