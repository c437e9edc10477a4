#pragma once

#include <QMainWindow>

namespace host {

// The program's main window: titled, placed and sized in logical pixels (Qt
// scales them by the screen's device pixel ratio), hosting the root widget of `app`.
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int originX = 10;
    static constexpr int originY = 10;
    static constexpr int width = 1280;
    static constexpr int height = 720;

    explicit HostWindow(QWidget* parent = nullptr);

    // Embeds the root widget of `app` over the whole client area; the window owns it.
    void embed(QWidget* root);
};

}  // namespace host
