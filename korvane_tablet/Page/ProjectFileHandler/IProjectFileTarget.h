#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <QCoroTask>

#include "File/Plom/PlomContents.h"

namespace app {

class SensorModelBase;

// What the project file actions need of the shell: its root state, its edit pages
// and the functions that apply a loaded file to the pages. The root implements
// this over its shared state objects; tests give their own.
class IProjectFileTarget {
public:
    virtual ~IProjectFileTarget() = default;

    // Root state.
    virtual bool isConnected() const = 0;
    // The product name of the connected sensor's information.
    virtual std::string connectedModelName() const = 0;
    // The name of the selected model's built-in information; none without a model.
    virtual std::optional<std::string> selectedModelName() const = 0;
    // While raised, new area data replaces the area editor's pending edits.
    virtual void setEditDiscardFlag(bool raised) = 0;
    virtual void clearLatestScan() = 0;

    // Edit pages, each by its own name, in the order area editor, reference area,
    // region parameters, sensor parameters.
    virtual QStringList editedPageNames() const = 0;
    virtual QStringList incompatiblePageNames() const = 0;
    // Cleared with the incompatible flags.
    virtual void clearIncompatibleFlags() = 0;
    // The areas the last applied file held past what a sensor holds, and that limit; none
    // when nothing was left out.
    struct AreasLeftOut {
        std::size_t count = 0;
        int limit = 0;
    };
    virtual std::optional<AreasLeftOut> areasLeftOut() const { return std::nullopt; }

    // Offline: the plug-in becomes the sensor: its built-in information, the
    // selected model, its region-, sensor- and reference-parameter definitions.
    virtual void installPlugin(const SensorModelBase& plugin) = 0;
    // Applies a loaded file to the pages with the plug-in's definitions: areas
    // (pending area edits discarded), region parameters, sensor parameters,
    // reference area, then the canvases and previews.
    virtual QCoro::Task<> applyContents(qor::PlomContents& contents, const SensorModelBase& plugin,
                                        QPointer<QWidget> context) = 0;
    // New project: every page to its defaults for the plug-in, canvases to its
    // layers (the plug-in is installed first when no sensor is connected).
    virtual void resetToNew(const SensorModelBase& plugin) = 0;

    // The project text of what the pages hold now, with its checksum.
    virtual std::string projectText() const = 0;
    // After a save without a sensor: the saved values become every page's unedited values.
    virtual void adoptSavedValues() = 0;
};

}  // namespace app
