/*
 * Keeps a table of areas, regions and named parameters, each with an original value, an edit value
 * and a default, and tells listeners when it changes. initialize() sets the shape,
 * setParameterModels() then creates the named entries, and only after that do setParameter() and
 * the edit methods have an effect, since unknown positions and names are ignored. Edited, dirty,
 * default and error queries go from region to area to page. buildData() turns the edits into text
 * by the definitions given to setValidParamList(), which is what a write sends. Sensor traffic and
 * applying loaded data are left to RegionParameterPageLogic.
 */
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"

#include <algorithm>
#include <utility>

#include "Page/Main/ContentView/ParameterMode/IParameterSensorService.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageLogic.h"
#include "i18n/LocaleSettings.h"

namespace app {

RegionParameterPageNotifier::RegionParameterPageNotifier(ParameterModeEnvironment environment)
    : _environment(std::move(environment)) {}

// --- shape -------------------------------------------------------------------------

void RegionParameterPageNotifier::initialize(int areaCount, int regionCount, const std::vector<std::string>& names,
                                            bool discardEditValue) {
    // A negative count would turn into a huge size in the casts below, so it is treated as none.
    areaCount = std::max(areaCount, 0);
    regionCount = std::max(regionCount, 0);
    // Keeps the table, with its edits, when the sizes already match. Only sizes are compared,
    // taken from the first area and its first region; the zero checks come before the indexing so
    // that an empty table is never read.
    if (!discardEditValue && static_cast<int>(_editParams.size()) == areaCount && areaCount > 0 &&
        static_cast<int>(_editParams[0].size()) == regionCount && regionCount > 0 &&
        _editParams[0][0].length() == static_cast<int>(names.size())) {
        return;
    }
    // The new regions hold no parameters yet: names serves only for the size check, and
    // setParameterModels() has to add the entries. No listener is told here.
    _editParams.assign(static_cast<std::size_t>(areaCount),
                       std::vector<EditRegionParameterRecord>(static_cast<std::size_t>(regionCount)));
}

void RegionParameterPageNotifier::setParameterModels(const std::vector<IntSettingItem>& items) {
    for (auto& area : _editParams) {
        for (auto& region : area) {
            // Rebuilds every region from the items, so earlier originals and edits are lost. Each
            // parameter starts with neither, only with its default, until setParameter() or an
            // edit supplies a value.
            region.params.clear();
            for (const auto& item : items) {
                if (!item) continue;
                region.assign(item->id.toStdString(), EditRegionParamRecord{std::nullopt, std::nullopt,
                                                                            static_cast<std::int64_t>(item->defaultValue)});
            }
        }
    }
    notifyListeners();
}

// Puts back both the values and the definitions before notifying, so listeners do not see one
// without the other.
void RegionParameterPageNotifier::restore(Held held) {
    _editParams = std::move(held.editParams);
    _validParams = std::move(held.validParams);
    notifyListeners();
}

void RegionParameterPageNotifier::clear() {
    // Leaves the definitions and the copied values alone; only the table goes, and areaCount()
    // based loops then do nothing.
    _editParams.clear();
    notifyListeners();
}

void RegionParameterPageNotifier::setValidParamList(const std::vector<qor::ParameterDefinition>& definitions) {
    _validParams.clear();
    // If a name occurs twice, the later definition replaces the earlier one.
    for (const auto& d : definitions) _validParams.insertOrAssign(d.name, d);
}

int RegionParameterPageNotifier::regionCount(int area) const {
    if (area < 0 || area >= areaCount()) return 0;
    return static_cast<int>(_editParams[static_cast<std::size_t>(area)].size());
}

// The pointer leads into the table itself, so it must not be kept across initialize(), restore()
// or clear(). Any index out of range gives null, which the callers use as their range check.
const EditRegionParameterRecord* RegionParameterPageNotifier::region(int area, int region) const {
    if (area < 0 || area >= areaCount()) return nullptr;
    const auto& regions = _editParams[static_cast<std::size_t>(area)];
    if (region < 0 || region >= static_cast<int>(regions.size())) return nullptr;
    return &regions[static_cast<std::size_t>(region)];
}

EditRegionParameterRecord* RegionParameterPageNotifier::regionAt(int area, int region) {
    // std::as_const picks the const lookup so that the range checks exist once; casting const away
    // is valid because this object is not const here.
    return const_cast<EditRegionParameterRecord*>(std::as_const(*this).region(area, region));
}

// --- values ------------------------------------------------------------------------

void RegionParameterPageNotifier::setParameter(const qor::RegionParameterEntry& entry, bool discardEdit) {
    EditRegionParameterRecord* r = regionAt(entry.areaIndex, entry.regionIndex);
    if (!r) return;
    EditRegionParamRecord* p = (*r)[entry.name];
    if (!p) return;
    p->original = entry.value;
    // The original always follows the sensor, but an existing edit survives unless discardEdit is
    // set. With original 10 and edit 15, an incoming 12 gives 12 and 15, or 12 and 12 when
    // discarding. An edit of 0 counts as existing, since only its presence is tested.
    if (discardEdit || !p->edit) p->edit = entry.value;
    notifyListeners();
}

std::optional<std::int64_t> RegionParameterPageNotifier::editValue(int area, int region, const std::string& name) const {
    // The this-> is needed because the parameter named region hides the method.
    const EditRegionParameterRecord* r = this->region(area, region);
    if (!r) return std::nullopt;
    const EditRegionParamRecord* p = (*r)[name];
    if (!p) return std::nullopt;
    // None can therefore mean an unknown position, an unknown name or a parameter with no edit;
    // callers cannot tell these apart.
    return p->edit;
}

void RegionParameterPageNotifier::updateEditValue(int area, int region, const std::string& name,
                                                 std::optional<std::int64_t> value) {
    EditRegionParameterRecord* r = regionAt(area, region);
    if (!r) return;
    EditRegionParamRecord* p = (*r)[name];
    if (!p) return;
    p->edit = value;
    // Listeners are told even if the value is the same as before, so loops over this method notify
    // once per parameter.
    notifyListeners();
}

std::vector<RegionEditValues> RegionParameterPageNotifier::getAreaEditValues(int area) const {
    std::vector<RegionEditValues> values;
    if (area < 0 || area >= areaCount()) return values;
    for (const auto& region : _editParams[static_cast<std::size_t>(area)]) {
        RegionEditValues map;
        // Parameters without an edit are included as none, so handing the result to
        // setAreaEditValue() clears them in the target too. The position in the list is the region
        // index.
        for (const auto& [name, p] : region.params) map[name] = p.edit;
        values.push_back(std::move(map));
    }
    return values;
}

void RegionParameterPageNotifier::setCopied(std::vector<RegionEditValues> values) {
    _copied = std::move(values);
    notifyListeners();
}

void RegionParameterPageNotifier::setAreaEditValue(const std::vector<RegionEditValues>& values, int area, bool perArea) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (const auto& [name, value] : values[i]) {
            std::optional<std::int64_t> v = value;
            if (perArea) {
                // In per-area mode every region takes the first region's value: if region 0 holds
                // 5 and region 1 holds 7, both get 5. A name missing from the first region becomes
                // none. Reading values[0] is valid because the loop runs only when the list is not
                // empty.
                const auto it = values[0].find(name);
                v = it != values[0].end() ? it->second : std::nullopt;
            }
            // If the list has more regions than the area, the extra ones are ignored by the range
            // check in updateEditValue().
            updateEditValue(area, static_cast<int>(i), name, v);
        }
    }
}

bool RegionParameterPageNotifier::areSameValueInEachArea() const {
    for (const auto& area : _editParams) {
        // Each region is compared with region 0, so an area with one region or none counts as
        // equal.
        for (std::size_t r = 1; r < area.size(); ++r) {
            if (!area[r].isSameEditValues(area[0])) return false;
        }
    }
    return true;
}

void RegionParameterPageNotifier::setSameEditParams() {
    for (int a = 0; a < areaCount(); ++a) {
        const int regions = regionCount(a);
        for (int r = 1; r < regions; ++r) {
            const auto& area = _editParams[static_cast<std::size_t>(a)];
            // Regions that already match are skipped, which spares their listeners' notifications.
            if (area[static_cast<std::size_t>(r)].isSameEditValues(area[0])) continue;
            for (const auto& name : area[static_cast<std::size_t>(r)].params.keys()) {
                const EditRegionParamRecord* first = area[0][name];
                // Copies region 0's edit, including the absence of one; originals and defaults are
                // not touched.
                updateEditValue(a, r, name, first ? first->edit : std::nullopt);
            }
        }
    }
}

// --- discarding and defaults ------------------------------------------------------------

void RegionParameterPageNotifier::discardEditValue() {
    for (auto& area : _editParams) {
        for (auto& region : area) {
            for (const auto& name : region.params.keys()) {
                EditRegionParamRecord* p = region[name];
                p->edit = p->original.value_or(0);
            }
        }
    }
    notifyListeners();
}

void RegionParameterPageNotifier::discardAreaEditValue(int area) {
    if (area < 0 || area >= areaCount()) return;
    for (int r = 0; r < regionCount(area); ++r) discardRegionEditValue(area, r);
    notifyListeners();
}

void RegionParameterPageNotifier::discardRegionEditValue(int area, int region) {
    EditRegionParameterRecord* r = regionAt(area, region);
    if (!r) return;
    for (const auto& name : r->params.keys()) {
        EditRegionParamRecord* p = (*r)[name];
        // A parameter that has no original goes back to having no edit.
        p->edit = p->original;
    }
    notifyListeners();
}

void RegionParameterPageNotifier::setAreaDefaultValue(int area) {
    if (area < 0 || area >= areaCount()) return;
    for (int r = 0; r < regionCount(area); ++r) {
        const auto& record = _editParams[static_cast<std::size_t>(area)][static_cast<std::size_t>(r)];
        // Only the edit changes. The original stays, so the default can still be told apart from
        // what the sensor holds.
        for (const auto& name : record.params.keys()) updateEditValue(area, r, name, record[name]->def);
    }
    notifyListeners();
}

void RegionParameterPageNotifier::setAllDefaultValue() {
    for (int a = 0; a < areaCount(); ++a) setAreaDefaultValue(a);
}

bool RegionParameterPageNotifier::isAreaDefault(int area) const {
    if (area < 0 || area >= areaCount()) return false;
    for (const auto& region : _editParams[static_cast<std::size_t>(area)]) {
        for (const auto& [name, p] : region.params) {
            // A parameter without an edit is not at its default, even if the cell displays the
            // default in its place.
            if (!p.edit || *p.edit != p.def) return false;
        }
    }
    return true;
}

bool RegionParameterPageNotifier::isDefault() const {
    // A page without areas is at its defaults, whereas isAreaDefault() answers false for an area
    // that does not exist.
    for (int a = 0; a < areaCount(); ++a) {
        if (!isAreaDefault(a)) return false;
    }
    return true;
}

// --- queries and error flags ----------------------------------------------------------

bool RegionParameterPageNotifier::isRegionEdited(int area, int region) const {
    const EditRegionParameterRecord* r = this->region(area, region);
    // A position outside the table is not edited, while isRegionDirty() answers true for it.
    return r && r->isEdited();
}

bool RegionParameterPageNotifier::isAreaEdited(int area) const {
    for (int r = 0; r < regionCount(area); ++r) {
        if (isRegionEdited(area, r)) return true;
    }
    return false;
}

// Only a sensor with several layers keeps its region parameters apart from the areas;
// on any other the page is neither read, written nor shown, so it holds no edit.
bool RegionParameterPageNotifier::hasOwnRegionParameters() const {
    const auto* service = _environment.service;
    return service && service->information()->supportsMultiLayer();
}

bool RegionParameterPageNotifier::isEdited() const {
    // Without this check, leftover table entries on a sensor with a single layer could report
    // edits that the page never shows.
    if (!hasOwnRegionParameters()) return false;
    for (int a = 0; a < areaCount(); ++a) {
        if (isAreaEdited(a)) return true;
    }
    return false;
}

bool RegionParameterPageNotifier::isRegionDirty(int area, int region) const {
    const EditRegionParameterRecord* r = this->region(area, region);
    // The null test must come first. The area loops stay within regionCount(), so they never reach
    // the case of a missing region.
    return !r || r->isDirty();
}

bool RegionParameterPageNotifier::isAreaDirty(int area) const {
    for (int r = 0; r < regionCount(area); ++r) {
        if (isRegionDirty(area, r)) return true;
    }
    return false;
}

bool RegionParameterPageNotifier::isDirty() const {
    // On a sensor without several layers the page is always clean, whatever the table holds.
    // isError() has no such check and looks at the table alone.
    if (!hasOwnRegionParameters()) return false;
    for (int a = 0; a < areaCount(); ++a) {
        if (isAreaDirty(a)) return true;
    }
    return false;
}

bool RegionParameterPageNotifier::isErrorRegion(int area, int region) const {
    const EditRegionParameterRecord* r = this->region(area, region);
    return r && r->isError();
}

bool RegionParameterPageNotifier::isErrorArea(int area) const {
    for (int r = 0; r < regionCount(area); ++r) {
        if (isErrorRegion(area, r)) return true;
    }
    return false;
}

bool RegionParameterPageNotifier::isError() const {
    for (int a = 0; a < areaCount(); ++a) {
        if (isErrorArea(a)) return true;
    }
    return false;
}

void RegionParameterPageNotifier::setError(int area, int region) {
    EditRegionParameterRecord* r = regionAt(area, region);
    // A result for a position the table does not have is dropped, so a sensor reporting more
    // regions than shown does no harm here.
    if (!r) return;
    r->setError();
    notifyListeners();
}

void RegionParameterPageNotifier::resetAllError() {
    // An empty table has no flags to clear, so listeners are not told.
    if (_editParams.empty()) return;
    for (auto& area : _editParams) {
        for (auto& region : area) region.hasError = false;
    }
    notifyListeners();
}

// --- data out --------------------------------------------------------------------------

qor::AreaParameterData RegionParameterPageNotifier::buildData(bool dirtyOnly) const {
    const auto names = _validParams.keys();
    std::vector<qor::AreaParameterRecord> areas;
    for (int a = 0; a < areaCount(); ++a) {
        // Skipped areas and regions do not shift the others, because each record carries its own
        // indexes. If only region 2 of area 5 is dirty, the result has one area with one region,
        // marked (5,2).
        if (dirtyOnly && !isAreaDirty(a)) continue;
        qor::AreaParameterRecord record;
        for (int r = 0; r < regionCount(a); ++r) {
            if (dirtyOnly && !isRegionDirty(a, r)) continue;
            const EditRegionParameterRecord& region = _editParams[static_cast<std::size_t>(a)][static_cast<std::size_t>(r)];
            qor::OrderedMap<qor::ParameterDetail> map;
            // A dirty region is sent with all its defined parameters, not just the changed ones.
            // Names without a definition are left out, as are those without an edit.
            for (const auto& name : names) {
                const EditRegionParamRecord* p = region[name];
                if (!p || !p->edit) continue;
                // The lookup cannot miss, because names was taken from the keys of this same map.
                const qor::ParameterDefinition* definition = _validParams.find(name);
                const auto text = definition->_getValueStr(qor::ParameterValue{*p->edit});
                if (!text) continue;
                map.insertOrAssign(name, qor::ParameterDetail{definition->name, *text});
            }
            record.regions.emplace_back(a, r, std::move(map));
        }
        areas.push_back(std::move(record));
    }
    return qor::AreaParameterData(std::move(areas));
}

qor::AreaParameterData RegionParameterPageNotifier::getAllData() const { return buildData(false); }

qor::AreaParameterData RegionParameterPageNotifier::getDirtyData() const { return buildData(true); }

QString RegionParameterPageNotifier::getPageName() const {
    return LocaleSettings::instance().currentTranslations().message().settings().regionParameter();
}

// --- sensor and files --------------------------------------------------------------------

QCoro::Task<bool> RegionParameterPageNotifier::readFromSensor(QWidget* context) {
    return RegionParameterPageLogic::readFromSensor(*this, context);
}

QCoro::Task<bool> RegionParameterPageNotifier::writeToSensor(QWidget* context, bool isDirtyOnly) {
    return RegionParameterPageLogic::writeToSensor(*this, context, isDirtyOnly);
}

void RegionParameterPageNotifier::apply(QWidget* context, const qor::AreaParameterData& data) {
    // The logic may change many values, each through updateEditValue(), so the whole pass runs
    // inside the hold.
    _hold.run([&] { RegionParameterPageLogic::apply(*this, context, data); });
    notifyListeners();
}

void RegionParameterPageNotifier::setDefault(QWidget* context) {
    if (!hasOwnRegionParameters()) return;
    // Unlike apply(), which notifies after every run, this notifies only if run() returns true.
    if (_hold.run([&] { RegionParameterPageLogic::setDefault(*this, context); })) notifyListeners();
}

}  // namespace app
