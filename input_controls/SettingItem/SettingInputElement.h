#pragma once

#include <QWidget>

namespace inputs {

// The input of a setting row. refresh() is the element's build: it reads the
// logic's value and enabled flag again and shows them.
class SettingInputElement : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh() {}
};

}  // namespace inputs
