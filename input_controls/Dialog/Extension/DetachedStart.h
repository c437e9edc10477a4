#pragma once

#include <functional>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace inputs {

// Starts the tasks of this library that nobody awaits (an action a button starts beside the
// dialog that runs it). When one fails, `restore` first gives back what it had taken (a button
// it disabled), then the failure goes to the program's reporter (its error dialog over
// `context`); without a reporter it is printed on standard output.
class DetachedStart {
public:
    using Reporter = std::function<void(QWidget* context, const QString& what)>;

    static void setReporter(Reporter reporter);
    static void start(QWidget* context, QCoro::Task<> task, std::function<void()> restore = {});
};

}  // namespace inputs
