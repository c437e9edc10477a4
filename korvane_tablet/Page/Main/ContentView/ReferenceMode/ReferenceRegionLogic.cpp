/*
 * Runs the generation of the reference area on the sensor and adds or removes vertices of the
 * layer shown on the canvas. generateArea wraps _generateArea, which stops the measurement, writes
 * changed parameters, starts the generation, waits and then polls the layers. On the way it notes
 * in a shared Taken what would have to be put back, and the wrapper acts on those notes when an
 * exception comes out. The vertex methods change a local copy of the edit layer and hand it to
 * _finishEdit, so one tap gives one layer update.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceRegionLogic.h"

#include <cstdio>
#include <exception>
#include <set>

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTimer>

#include "Dialog/Extension/FutureObjectExt.h"
#include "Dialog/Extension/StreamBoolExt.h"
#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "VntLib/Data/Reference/ReferenceRangeUtility.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {

// Upper limit of polling rounds in _checkGenFinished; as no pause follows the last round, there
// are at most nine pauses.
constexpr int kReferenceRegionCheckPasses = 10;

// Sleeps before each yield, so the stream ends only after ticks times tick has passed, and each
// element stands for one elapsed tick.
QCoro::AsyncGenerator<bool> referenceRegionWaitingStream(int ticks, std::chrono::milliseconds tick) {
    for (int i = 0; i < ticks; ++i) {
        co_await QCoro::sleepFor(tick);
        co_yield true;
    }
}

const auto& referenceRegionMessages() { return LocaleSettings::instance().currentTranslations().message(); }

}  // namespace

ReferenceRegionLogic::ReferenceRegionLogic(ReferencePageNotifier& page, QWidget* context, ReferenceGenerationTiming timing)
    : _page(page), _context(context), _dialog(std::make_shared<inputs::MessageDialog>(context)), _timing(timing) {}

// Covers the layers the page holds, not the number the sensor reports.
void ReferenceRegionLogic::_markAllLayersInError() {
    for (int i = 0; i < _page.length(); ++i) _page.setLayerError(i, true);
}

// Does nothing without a service. Errors that the sensor reports as a status are handled in
// _generateArea; only exceptions reach the recovery code here, and they are passed on to the
// caller afterwards.
QCoro::Task<> ReferenceRegionLogic::generateArea() {
    SensorServiceProvider* service = _page.environment().service;
    if (!service) co_return;
    // Page state is copied into locals because the page can go away while the coroutine is
    // suspended. The flag is shared, so it can still be read then, whereas _page may not be
    // touched.
    const auto alive = _page.alive();
    const ReferenceModeEnvironment environment = _page.environment();
    Taken taken;
    // The exception is kept for later because C++ does not allow co_await inside a catch handler,
    // and the recovery has to await the restart.
    std::exception_ptr failure;
    try {
        co_await _generateArea(taken);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    if (*alive) {
        if (taken.discarding) environment.discardEdits(false);
        // Restarts only a measurement that this run stopped and has not yet dealt with, and only
        // while the service reports a connection.
        if (taken.measurement && service->isConnecting()) {
            try {
                // A failed restart is just logged, so that the caller still receives the first
                // exception and not this one.
                co_await service->startAcquisition();
            } catch (...) {
                std::printf("korvane-ostrel: the measurement could not be started again after a failed generation\n");
                std::fflush(stdout);
            }
        }
    }
    std::rethrow_exception(failure);
}

QCoro::Task<> ReferenceRegionLogic::_generateArea(Taken& taken) {
    SensorServiceProvider* service = _page.environment().service;
    const auto alive = _page.alive();
    // A second owner of the dialog, so that it can still be shown or finish after this object is
    // gone.
    const auto dialog = _dialog;
    QPointer<QWidget> screen = _context;
    const ReferenceModeEnvironment environment = _page.environment();
    const bool paused = environment.pausing();
    // Set before the stop is awaited, so that an exception from the stop itself also leads to a
    // restart. If the user had paused, it stays false and no path starts the measurement.
    taken.measurement = !paused;
    if (!paused) co_await service->stopAcquisition();
    if (!*alive) co_return;

    const GetReferenceParameterStateCommand anyParameter;
    // Changed parameters must reach the sensor first, since the generation takes place there.
    // Without a screen to show progress on, this step is skipped.
    if (_page.isDirty(anyParameter) && screen) {
        auto details = ReferencePageLogic::getDirtyParameterDetails(_page);
        const qor::ComStatus status = co_await ReferencePageLogic::writeParameterWithProgress(_page, screen, details);
        if (!*alive) co_return;
        if (status == qor::ComStatus::timeout) {
            // Cleared before the awaits below: the connection is being given up, so an exception
            // from them must not make generateArea start the measurement again.
            taken.measurement = false;
            co_await service->disconnect();
            co_await dialog->showError(referenceRegionMessages().writeToSensor().error());
            co_return;
        }
        if (_page.isError(anyParameter)) {
            taken.measurement = false;
            if (!paused) co_await service->startAcquisition();
            QStringList lines{referenceRegionMessages().writeToSensor().referenceArea().params().failed()};
            co_await dialog->showError(std::move(lines));
            co_return;
        }
        if (screen) {
            // The values just written are fed back in as the sensor's own, so they stop counting
            // as pending edits. A parameter without an edit value is passed on as nullopt.
            for (const auto& name : _page.keys()) {
                const auto value = _page.parameter(EditableObjectType::edit, name);
                _page.setParameter({name, value ? std::optional<std::int64_t>(*value) : std::nullopt}, false);
            }
        }
    }

    const qor::ComStatus generated = co_await service->generateReferenceArea();
    if (!*alive) co_return;
    const auto& texts = referenceRegionMessages().referenceAreaEdit().generate();
    if (generated == qor::ComStatus::timeout) {
        taken.measurement = false;
        co_await dialog->showError(texts.error());
        co_await service->disconnect();
        co_return;
    }
    if (generated == qor::ComStatus::failure) {
        _markAllLayersInError();
        QStringList lines{texts.failed()};
        co_await dialog->showError(std::move(lines));
        // Cleared before the restart, so that an exception from startAcquisition is not answered
        // with a second start in generateArea.
        taken.measurement = false;
        if (!paused && *alive) co_await service->startAcquisition();
        co_return;
    }

    // Noted before the switch is turned on, so that an exception during the wait or the check
    // still gets it turned off. It stays on through both, as the layers are read back from the
    // sensor during the check.
    taken.discarding = true;
    environment.discardEdits(true);
    // The result of the progress display is not looked at; the check below decides whether the
    // generation succeeded, even if the wait was cut short.
    co_await _waitForReferenceAreaGeneration(*service);
    if (!*alive) co_return;
    if (screen) {
        auto checking = _checkGenFinished(*service);
        const qor::ComStatus status =
            co_await inputs::FutureObjectExt::showCircularProgress(std::move(checking), screen, texts.processing());
        if (!*alive) co_return;
        if (status == qor::ComStatus::timeout) {
            co_await dialog->showError(texts.error());
            taken.discarding = false;
            environment.discardEdits(false);
            taken.measurement = false;
            co_await service->disconnect();
            co_return;
        }
        if (status == qor::ComStatus::failure) {
            QStringList lines{texts.failed()};
            co_await dialog->showError(std::move(lines));
            if (!*alive) co_return;
            _markAllLayersInError();
        }
    }
    taken.discarding = false;
    environment.discardEdits(false);
    taken.measurement = false;
    if (!paused) co_await service->startAcquisition();
}

QCoro::Task<> ReferenceRegionLogic::_waitForReferenceAreaGeneration(SensorServiceProvider& service) {
    // Seven ticks for each scan of the skip cycle: a skip count of 0 gives 7 ticks, 2 gives 21. A
    // negative count is treated as 0.
    const int seconds = (std::max(service.currentInformation()->scanSkipCount(), 0) + 1) * 7;
    auto stream = referenceRegionWaitingStream(seconds, _timing.tick);
    const QString title = referenceRegionMessages().referenceAreaEdit().generate().processing();
    const inputs::LineProgressOptions options{.perIncrement = 1, .visibleCancel = true};
    co_await inputs::StreamBoolExt::showLineProgress(std::move(stream), _context, seconds, title, options);
}

// Each round reads every layer and collects the distinct answers. A timeout ends it at once,
// success needs all layers to agree, and another round follows only while some layer is still
// generating. Success plus generatingReference polls again, success plus failure fails. With zero
// layers the set is empty and the result is failure.
QCoro::Task<qor::ComStatus> ReferenceRegionLogic::_checkGenFinished(SensorServiceProvider& service) {
    const auto alive = _page.alive();
    for (int pass = 0; pass < kReferenceRegionCheckPasses; ++pass) {
        const int layers = std::max(service.currentInformation()->_getValue<int>("number_of_layers", 1), 0);
        std::set<qor::ComStatus> statuses;
        for (int j = 0; j < layers; ++j) {
            statuses.insert(co_await service.readReferenceArea(j));
            if (!*alive) co_return qor::ComStatus::failure;
        }
        if (statuses.contains(qor::ComStatus::timeout)) co_return qor::ComStatus::timeout;
        if (statuses.size() == 1 && *statuses.begin() == qor::ComStatus::success) co_return qor::ComStatus::success;
        if (!statuses.contains(qor::ComStatus::generatingReference)) co_return qor::ComStatus::failure;
        if (pass + 1 < kReferenceRegionCheckPasses) co_await QCoro::sleepFor(_timing.checkPause);
    }
    co_return qor::ComStatus::failure;
}

// --- vertices ------------------------------------------------------------------------------------------

void ReferenceRegionLogic::_finishEdit(const qor::ReferenceLayerRecord& layer) {
    _page.updateEditLayer(_page.currentLayerId(), layer);
    ReferenceVertexUtility::updateCurrentVertexIndexIfNecessary(_page);
    _page.environment().repaintAllPreviews();
    _page._repaint(true);
}

// Picks the step halfway to the next vertex: current 10 and next 17 give 13. For neighbours such
// as 10 and 11 the half is 0, so the first free step from current to the end of the run is taken
// instead. Returns the step, or -1 with the layer unchanged.
int ReferenceRegionLogic::_trySetRangeInSameGroup(qor::ReferenceLayerRecord& layer, const qor::ReferenceRangeGroup& run,
                                                  int next, int current) {
    const int half = (next - current) / 2;
    if (half < 1) {
        for (int s = current; s < run.endIndex; ++s) {
            if (layer[s].state == qor::ReferenceVertexState::none) {
                layer.setRange(s, layer[s].asEdited());
                return s;
            }
        }
        return -1;
    }
    const int step = current + half;
    layer.setRange(step, layer[step].asEdited());
    return step;
}

// Takes the first free step of the area, limited also by the layer's length. areaLastStep itself
// is not tried; -1 means nothing was free.
int ReferenceRegionLogic::_lookUpInsertPosFromStart(const qor::VntInformation& information,
                                                    qor::ReferenceLayerRecord& layer) {
    for (int s = std::max(information.areaFirstStep(), 0); s < information.areaLastStep() && s < layer.length(); ++s) {
        if (layer[s].state == qor::ReferenceVertexState::none) {
            layer.setRange(s, layer[s].asEdited());
            return s;
        }
    }
    return -1;
}

// Prefers the closest vertex at or below the step and looks above it only if there is none: with
// vertices 5, 9 and 20, step 12 gives 9 and step 3 gives 5. This relies on the indices being in
// ascending order. Vertices outside the area on the searched side are passed over.
std::optional<int> ReferenceRegionLogic::_searchForEditVertex(const qor::ReferenceLayerRecord& layer,
                                                              const qor::VntInformation& information, int step) {
    const auto& vertices = layer.editedIndices().indices();
    for (auto it = vertices.rbegin(); it != vertices.rend(); ++it) {
        if (*it <= step && *it >= information.areaFirstStep()) return *it;
    }
    for (int v : vertices) {
        if (v > step && v <= information.areaLastStep()) return v;
    }
    return std::nullopt;
}

// Places the new vertex to the right of the current one where possible: between it and the next
// vertex, else towards the end of its run, else just past it. At the end of the area it goes on
// from the start.
void ReferenceRegionLogic::addVertex() {
    const auto tolerance = _page.parameter(EditableObjectType::edit, "tolerance");
    if (!tolerance) return;
    const auto info = _page.information();
    qor::ReferenceLayerRecord layer = _page.layer(EditableObjectType::edit, _page.currentLayerId());
    const auto vertices = layer.editedIndices();
    if (vertices.length() == 0) {
        ReferenceVertexUtility::setRange(layer, qor::ReferenceVertexState::edit, info->areaFirstStep(), info->minRange(),
                                         *tolerance, *info);
        _page.setCurrentVertex(0);
        _finishEdit(layer);
        return;
    }
    const auto current = _page.currentVertex();
    if (!current) return;
    const int c = *current;
    const int i = vertices.indexOf(c);
    if (i < 0) return;
    if (c == info->areaLastStep()) {
        const int p = _lookUpInsertPosFromStart(*info, layer);
        if (p >= 0) _page.setCurrentVertex(p);
        _finishEdit(layer);
        return;
    }
    const auto run = qor::ReferenceRangeUtility::findGroup(layer, c);
    if (!run) return;
    if (i + 1 < vertices.length()) {
        const int n = vertices[i + 1];
        // endIndex is exclusive. A next vertex in another run does not count, since the gap
        // between runs holds no range to split.
        if (run->startIndex <= n && n < run->endIndex) {
            const int p = _trySetRangeInSameGroup(layer, *run, n, c);
            if (p >= 0) {
                _page.setCurrentVertex(p);
                _finishEdit(layer);
                return;
            }
        }
    }
    const int e = run->endIndex - 1;
    if (e == info->areaLastStep()) {
        const int p = _lookUpInsertPosFromStart(*info, layer);
        if (p >= 0) _page.setCurrentVertex(p);
    } else {
        bool placed = false;
        // Searches backwards for the last step of the run that is not yet a vertex. With a run of
        // steps 10 to 14 where only 14 is one, step 13 is chosen.
        for (int j = e; j >= run->startIndex; --j) {
            if (layer[j].state != qor::ReferenceVertexState::edit) {
                layer.setRange(j, layer[j].asEdited());
                _page.setCurrentVertex(j);
                placed = true;
                break;
            }
        }
        // Every step of the run is already a vertex, so the run grows by one step that takes over
        // the range of its last step. At the end of the layer there is no room and nothing is
        // added.
        if (!placed && run->endIndex < layer.length()) {
            layer.setRange(run->endIndex, layer[e].asEdited());
            _page.setCurrentVertex(run->endIndex);
        }
    }
    _finishEdit(layer);
}

// Removing an end vertex shortens its run to the next vertex inwards; removing an inner one keeps
// the run whole.
void ReferenceRegionLogic::removeVertex() {
    const auto current = _page.currentVertex();
    if (!current) return;
    const auto tolerance = _page.parameter(EditableObjectType::edit, "tolerance");
    if (!tolerance) return;
    const auto info = _page.information();
    const int c = *current;
    qor::ReferenceLayerRecord layer = _page.layer(EditableObjectType::edit, _page.currentLayerId());
    const auto run = qor::ReferenceRangeUtility::findGroup(layer, c);
    if (!run) return;
    const bool isFirst = c == run->startIndex;
    const bool isLast = c == run->endIndex - 1;
    if (isFirst || isLast) {
        layer.setRange(c, qor::ReferenceRange::empty());
        // Cleared so that the check after the loops can tell whether a neighbour in this run was
        // found.
        _page.setCurrentVertex(std::nullopt);
        if (isFirst) {
            // The steps up to the next vertex have lost their outer support and are emptied too.
            // With vertices 10, 15 and 19, removing 10 empties 10 to 14 and makes 15 current.
            for (int s = c + 1; s < run->endIndex; ++s) {
                if (layer[s].state == qor::ReferenceVertexState::edit) {
                    _page.setCurrentVertex(s);
                    break;
                }
                layer.setRange(s, qor::ReferenceRange::empty());
            }
        } else {
            for (int s = c - 1; s >= run->startIndex; --s) {
                if (layer[s].state == qor::ReferenceVertexState::edit) {
                    _page.setCurrentVertex(s);
                    break;
                }
                layer.setRange(s, qor::ReferenceRange::empty());
            }
        }
        // The run had no other vertex and is now empty, so the selection moves to a vertex of
        // another run, if there is one.
        if (!_page.currentVertex() && layer.editedIndices().length() > 0) {
            _page.setCurrentVertex(_searchForEditVertex(layer, *info, c));
        }
    } else {
        // Only the vertex mark is taken away; emptying the step would tear a hole into the run.
        layer.setRange(c, layer[c].asNone());
        for (int s = c; s < run->endIndex; ++s) {
            if (layer[s].state == qor::ReferenceVertexState::edit) {
                _page.setCurrentVertex(s);
                break;
            }
        }
    }
    // Done on the local copy before it is stored, so that removal and adjustment form a single
    // undo step.
    ReferenceVertexUtility::adjustAllRange(*info, *tolerance, layer);
    _finishEdit(layer);
}

}  // namespace app
