#pragma once

#include "Page/ProjectFileHandler/IProjectFileTarget.h"

namespace app {

class RootPage;

// The project file actions' view of the root page: its root state, its editing
// pages and the application of a loaded file to them.
class RootProjectTarget : public IProjectFileTarget {
public:
    explicit RootProjectTarget(RootPage& root) : _root(root) {}

    bool isConnected() const override;
    std::string connectedModelName() const override;
    std::optional<std::string> selectedModelName() const override;
    void setEditDiscardFlag(bool raised) override;
    void clearLatestScan() override;

    QStringList editedPageNames() const override;
    QStringList incompatiblePageNames() const override;
    void clearIncompatibleFlags() override;
    std::optional<AreasLeftOut> areasLeftOut() const override { return _areasLeftOut; }

    void installPlugin(const SensorModelBase& plugin) override;
    QCoro::Task<> applyContents(qor::PlomContents& contents, const SensorModelBase& plugin,
                                QPointer<QWidget> context) override;
    void resetToNew(const SensorModelBase& plugin) override;

    std::string projectText() const override;
    void adoptSavedValues() override;

private:
    // Offline: the information takes what the file tells of the sensor it was saved
    // from: detached regions, and the numbers of areas, layers and regions.
    void adoptFileDescription(qor::PlomContents& contents, const SensorModelBase& plugin);
    // The canvases draw the sensor now described: its reach, and one canvas per layer
    // (a single-layer sensor keeps one, surplus canvases of a layered one stay).
    void showSensorOnCanvases();

    RootPage& _root;
    std::optional<AreasLeftOut> _areasLeftOut;
};

}  // namespace app
