#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QWidget>

namespace app {

// One numeric setting row of the region panel's editors: a settings-input row without status mark
// that hands a committed changed value (already clamped and rounded) to onChanged. Owns the logic
// factory the row needs.
class EditorNumberInput : public QWidget {
public:
    struct Spec {
        QString key;
        QString label;
        QString unit;
        double value = 0;
        double minimum = 0;
        double maximum = 0;
        double step = 1;
        int fractionDigits = 0;
        bool upDownVisible = true;
        bool enabled = true;
        double width = 80;
    };

    EditorNumberInput(const Spec& spec, std::function<void(double)> onChanged, QWidget* parent = nullptr);

private:
    std::shared_ptr<void> _factory;
};

}  // namespace app
