#pragma once

#include <QButtonGroup>
#include <QCoroTask>
#include <QPointer>

#include <optional>

#include "Dialog/RouteDialog.h"
#include "Page/Main/InitialOperation.h"

namespace app {

// The modal dialog that asks for the first operation: four choices ("Connect to the
// sensor." preselected) and OK. A tap outside it does not close it.
class OperationSelectDialog : public inputs::RouteDialog {
    Q_OBJECT
public:
    explicit OperationSelectDialog(QWidget* context);

    // Opens the dialog on the screen context and gives the chosen operation; none when
    // the screen context went away while it was open.
    static QCoro::Task<std::optional<InitialOperation>> show(QPointer<QWidget> context);

    InitialOperation currentChoice() const;

private:
    QButtonGroup* _choices;
};

}  // namespace app
