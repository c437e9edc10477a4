#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace app {

struct OptionPageEnvironment;

// One section of the options page: its title in a 20-point font, a grey divider, then
// its rows in a left-aligned column indented under the title. A subclass supplies the
// title and the rows and calls build() at the end of its constructor.
class OptionContainerWidget : public QWidget {
    Q_OBJECT
public:
    OptionContainerWidget(OptionPageEnvironment& environment, QWidget* parent);

    virtual QString title() const = 0;
    virtual QList<QWidget*> createItems() = 0;

protected:
    void build();
    OptionPageEnvironment& environment() const { return _environment; }

private:
    OptionPageEnvironment& _environment;
};

}  // namespace app
