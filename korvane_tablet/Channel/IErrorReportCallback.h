#pragma once

#include <QString>

#include <functional>

namespace engine {
class Messenger;
}

namespace app {

// The serving side in `app` of the host's report of an exception that escaped the handler of
// an event: the request is [text], the failure's own text; the function gets it and the reply
// is []. A request of another form is answered ["error", reason, null].
class IErrorReportCallback {
public:
    using Function = std::function<void(const QString& what)>;

    static QString interfaceName() { return QStringLiteral("IErrorReportCallback"); }
    static QString operationName() { return QStringLiteral("onUnhandledException"); }

    // Installs the handler, or removes it when `function` is empty.
    static void serve(engine::Messenger* messenger, Function function);
};

}  // namespace app
