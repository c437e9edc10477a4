#pragma once

#include <QString>

#include <functional>

#include "Common/Signal.h"

namespace app {

// The observable project path and the import flag.
class PlomNotifier {
public:
    const QString& plomFilePath() const { return _path; }
    // Takes only "" or a path that ends in ".plom"; any other value is ignored.
    // A taken value tells the listeners.
    void setPlomFilePath(const QString& path);
    // The part of the path after the last "\" or "/"; "" without a path.
    QString plomFileName() const;
    void clearPath() { setPlomFilePath(QString()); }

    bool isImport() const { return _import; }
    void setImport(bool import) {
        _import = import;
        _changed.notify();
    }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    QString _path;
    bool _import = false;
    qor::Signal<> _changed;
};

}  // namespace app
