#pragma once

#include <memory>

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "Common/ObservableValue.h"
#include "Page/Main/ViewMode.h"

namespace app {

class ContentViewNotifier;
class IContentViewServices;
class LocalDatabaseProvider;
class RootPageNotifier;

// The operations of the content view: the switch of view mode with its side effects,
// the window title and the close-request questions.
class ContentViewLogic {
public:
    ContentViewLogic(RootPageNotifier& root, ContentViewNotifier& contentView, IContentViewServices& services,
                     LocalDatabaseProvider& preferences);
    ~ContentViewLogic() { *_alive = false; }
    ContentViewLogic(const ContentViewLogic&) = delete;
    ContentViewLogic& operator=(const ContentViewLogic&) = delete;

    // Set while a switch runs; the content view lays a progress indicator over the page.
    qor::ObservableValue<bool>& updating() { return _updating; }

    // Switches from the shown to the requested mode: acquisition layer, end of an
    // input/output simulation, protection mode, canvas settings, then the shown mode is
    // recorded (monitor after a failed end of simulation). Steps that need the screen are
    // skipped once `context` has gone; the shown mode is recorded in every case.
    QCoro::Task<> updateView(QPointer<QWidget> context, ViewMode shown, ViewMode requested);

    // "<product> - <mode name> Mode " with "(<file name>)" when a project file is open.
    static QString appHeader(const QString& fileName, ViewMode mode);

    // Asks what the close request needs (recording and unsaved pages, or teaching); true
    // when the window may close, once the recording has ended.
    QCoro::Task<bool> confirmClose(QPointer<QWidget> context);

private:
    // The names of the edited pages, in the order area, reference area, region
    // parameters, sensor parameters.
    QStringList editedPageNames() const;
    // The question about the edited pages, when there are any: true when the window may
    // close (closed without saving, or saved).
    QCoro::Task<bool> confirmEdits(QPointer<QWidget> context);
    QCoro::Task<> switchProtectionMode(ViewMode shown);
    QCoro::Task<> applyCanvasSettings(ViewMode mode);

    RootPageNotifier& _root;
    ContentViewNotifier& _contentView;
    IContentViewServices& _services;
    LocalDatabaseProvider& _preferences;
    qor::ObservableValue<bool> _updating{false};
    // Cleared when the logic goes; a switch that resumes after that touches nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace app
