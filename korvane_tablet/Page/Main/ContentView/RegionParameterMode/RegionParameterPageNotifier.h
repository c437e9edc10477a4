#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "Common/Signal.h"
#include "Page/Main/ContentView/Editable/IEditorPageNotifier.h"
#include "Page/Main/ContentView/ParameterMode/NotificationHold.h"
#include "Page/Main/ContentView/ParameterMode/ParameterModeEnvironment.h"
#include "Page/Main/ContentView/RegionParameterMode/EditRegionParameterRecord.h"
#include "Page/Model/SensorModelBase.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"
#include "VntLib/Data/RegionParameter/AreaParameterData.h"
#include "VntLib/Data/RegionParameter/RegionParameterEntry.h"

namespace app {

// name -> edit value of one region (absent: no value).
using RegionEditValues = std::map<std::string, std::optional<std::int64_t>>;

// The page state of the region-parameter mode (multi-layer sensors): per area
// and region the received, edited and default value of every region parameter,
// an error flag per region, the Edit menu's copy and the rows' scroll position.
// Created once by the root page.
//
// The root page's listeners feed it: initialize + setParameterModels when a
// model is chosen (clear without one), setValidParamList when the sensor-side
// holder gets new definitions (those with user access), setParameter(entry,
// editDiscardFlag) for every value the holder publishes, resetAllError when the
// connection drops while nothing is written.
class RegionParameterPageNotifier : public IEditorPageNotifier<qor::AreaParameterData> {
public:
    explicit RegionParameterPageNotifier(ParameterModeEnvironment environment);

    const ParameterModeEnvironment& environment() const { return _environment; }
    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) { return _changed.listen(std::move(listener)); }

    // The rows list's vertical scroll position, kept while the page is away.
    int dataScrollPosition() const { return _scrollPosition; }
    void setDataScrollPosition(int value) { _scrollPosition = value; }

    // --- shape ---------------------------------------------------------------
    void initialize(int areaCount, int regionCount, const std::vector<std::string>& names, bool discardEditValue = true);
    void setParameterModels(const std::vector<IntSettingItem>& items);
    void clear();
    void setValidParamList(const std::vector<qor::ParameterDefinition>& definitions);
    int areaCount() const { return static_cast<int>(_editParams.size()); }
    int regionCount(int area) const;
    const EditRegionParameterRecord* region(int area, int region) const;

    // The values of every region with the valid names, to be put back whole by restore.
    struct Held {
        std::vector<std::vector<EditRegionParameterRecord>> editParams;
        qor::OrderedMap<qor::ParameterDefinition> validParams;
    };
    Held held() const { return {_editParams, _validParams}; }
    // Holds them again, then notifies.
    void restore(Held held);

    // --- values --------------------------------------------------------------
    void setParameter(const qor::RegionParameterEntry& entry, bool discardEdit = false);
    std::optional<std::int64_t> editValue(int area, int region, const std::string& name) const;
    void updateEditValue(int area, int region, const std::string& name, std::optional<std::int64_t> value);
    std::vector<RegionEditValues> getAreaEditValues(int area) const;
    const std::optional<std::vector<RegionEditValues>>& copied() const { return _copied; }
    void setCopied(std::vector<RegionEditValues> values);
    void setAreaEditValue(const std::vector<RegionEditValues>& values, int area, bool perArea);
    bool areSameValueInEachArea() const;
    void setSameEditParams();

    // --- discarding and defaults ---------------------------------------------
    void discardEditValue();
    void discardAreaEditValue(int area);
    void discardRegionEditValue(int area, int region);
    void setAreaDefaultValue(int area);
    void setAllDefaultValue();
    bool isDefault() const;
    bool isAreaDefault(int area) const;

    // --- queries and error flags -----------------------------------------------
    bool isRegionEdited(int area, int region) const;
    bool isAreaEdited(int area) const;
    bool isEdited() const override;
    bool isRegionDirty(int area, int region) const;
    bool isAreaDirty(int area) const;
    bool isDirty() const override;
    bool isErrorRegion(int area, int region) const;
    bool isErrorArea(int area) const;
    bool isError() const override;
    void setError(int area, int region);
    void resetAllError();

    // --- data out --------------------------------------------------------------
    qor::AreaParameterData getAllData() const;
    qor::AreaParameterData getDirtyData() const;
    QString getPageName() const override;

    // --- sensor and files --------------------------------------------------------
    QCoro::Task<bool> readFromSensor(QWidget* context) override;
    using IEditorPageNotifierBase::writeToSensor;
    QCoro::Task<bool> writeToSensor(QWidget* context, bool isDirtyOnly) override;
    void apply(QWidget* context, const qor::AreaParameterData& data) override;
    void setDefault(QWidget* context) override;

    void notifyListeners() const {
        if (!_hold.absorbs()) _changed.notify();
    }

private:
    bool hasOwnRegionParameters() const;
    EditRegionParameterRecord* regionAt(int area, int region);
    qor::AreaParameterData buildData(bool dirtyOnly) const;

    ParameterModeEnvironment _environment;
    std::vector<std::vector<EditRegionParameterRecord>> _editParams;
    qor::OrderedMap<qor::ParameterDefinition> _validParams;
    std::optional<std::vector<RegionEditValues>> _copied;
    int _scrollPosition = 0;
    qor::Signal<> _changed;
    mutable NotificationHold _hold;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    ~RegionParameterPageNotifier() override { *_alive = false; }
};

}  // namespace app
