#pragma once

#include <functional>

#include <QWidget>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace app {

// A section of the simulation panel: a check box with its title and, when a body
// is set, a grey divider and the body below.
class CheckSimulationContainer : public QWidget {
    Q_OBJECT
public:
    CheckSimulationContainer(const QString& title, const QString& checkKey, QWidget* parent = nullptr);

    // The check box is enabled only while a change action is given.
    void setChangeAction(std::function<void(bool)> action);
    void setChecked(bool checked);
    void setBody(QWidget* body);

    QCheckBox* checkBox() const { return _check; }
    QLabel* title() const { return _title; }

private:
    void applyEnabled();

    QCheckBox* _check;
    QLabel* _title;
    QVBoxLayout* _column;
    std::function<void(bool)> _action;
};

}  // namespace app
