#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "Page/Main/MenuBar/ShortcutKeySet.h"
#include "Page/Main/MenuBar/ToolOperation.h"

namespace app {

// The keyboard shortcuts of the main window's content: a shortcut fires at the key
// press that makes the set of held keys equal to its key set; any further held key
// prevents it. Keys are followed while the focus is anywhere inside `scope`; while a
// modal dialog is open nothing fires.
class MenuShortcutHandler : public QObject {
    Q_OBJECT
public:
    // `lookup` gives the action of a held key set (empty: nothing to run).
    using Lookup = std::function<ToolOperation(const ShortcutKeySet&)>;

    MenuShortcutHandler(QWidget* scope, Lookup lookup, QObject* parent = nullptr);
    ~MenuShortcutHandler() override;

    // Forgets every key regarded as held.
    void clearHeldKeys() { _held.clear(); }
    // The held keys (the modifier part as last seen).
    const ShortcutKeySet& heldKeys() const { return _held; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inScope(QObject* watched) const;

    QPointer<QWidget> _scope;
    Lookup _lookup;
    ShortcutKeySet _held;
};

}  // namespace app
