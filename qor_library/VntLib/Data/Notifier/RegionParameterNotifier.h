#pragma once

#include <functional>
#include <vector>

#include "Common/ObservableValue.h"
#include "Common/Signal.h"
#include "VntLib/Data/OrderedMap.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"
#include "VntLib/Data/RegionParameter/AreaParameterData.h"
#include "VntLib/Data/RegionParameter/RegionParameterDetail.h"
#include "VntLib/Data/RegionParameter/RegionParameterEntry.h"

namespace qor {

// Observable holder of the region parameters of multi-layer sensors: one set of
// values per area and region position, and the definitions. Its own listeners
// hear only of new definitions; each stored value is published on `lastEntry`.
class RegionParameterNotifier {
public:
    explicit RegionParameterNotifier(std::vector<AreaParameterRecord> areas = {});

    const AreaParameterData& areaData() const { return _areaData; }
    const OrderedMap<ParameterDefinition>& definitions() const { return _definitions; }

    ObservableValue<ParameterDefinitionList>& definitionsNotifier() { return _definitionsNotifier; }
    const ObservableValue<ParameterDefinitionList>& definitionsNotifier() const { return _definitionsNotifier; }
    ObservableValue<RegionParameterEntry>& lastEntry() { return _lastEntry; }
    const ObservableValue<RegionParameterEntry>& lastEntry() const { return _lastEntry; }

    [[nodiscard]] Subscription listen(std::function<void()> listener) { return _changed.listen(std::move(listener)); }

    // areaCount areas of regionCount empty records each; nobody is notified.
    void initializeData(int areaCount, int regionCount);

    // Adds the definitions (earlier names stay, a name given again is replaced),
    // hands the list to the definitions notifier, empties every value, notifies.
    void setDefinitions(ParameterDefinitionList definitions);
    void setDefinitions(std::vector<ParameterDefinition> definitions);

    // Empties the values of every region of every area.
    void initializeAllDetails();

    // Stores a value of a defined integer parameter at its position and
    // publishes it on lastEntry; ignores undefined names and values that are not
    // integers; throws IndexOutOfRangeError for a position outside the data.
    void setDetail(const RegionParameterDetail& detail);

    // setDetail for every defined name of every region of the given data.
    void setDetailValues(const AreaParameterData& data);

    // setDetail of one value at every area and region position, when defined.
    void setDetailForAllRegion(const ParameterDetail& detail);

    // Everything it holds, to be put back whole by restore.
    struct Contents {
        AreaParameterData areaData;
        OrderedMap<ParameterDefinition> definitions;
        ParameterDefinitionList definitionList;
    };
    Contents contents() const { return {_areaData, _definitions, _definitionsNotifier.value()}; }
    // Holds the contents again; the definitions notifier and the own listeners are told.
    void restore(Contents contents);

private:
    AreaParameterData _areaData;
    OrderedMap<ParameterDefinition> _definitions;
    ObservableValue<ParameterDefinitionList> _definitionsNotifier;
    ObservableValue<RegionParameterEntry> _lastEntry;
    Signal<> _changed;
};

}  // namespace qor
