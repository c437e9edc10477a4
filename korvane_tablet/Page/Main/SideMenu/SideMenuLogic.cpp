/*
 * Decides whether the view mode may change, tidies up what the old mode leaves behind, and then
 * makes the switch. changeMode reads the current mode, awaits confirmChangeMode, and sets the new
 * mode only when that grants it and the menu still exists. Both are coroutines that can be
 * suspended while a question is open, so the menu widget is held through a QPointer. Empty
 * callbacks in the environment are skipped or replaced by fallbacks.
 */
#include "Page/Main/SideMenu/SideMenuLogic.h"

#include <algorithm>

#include "Dialog/MessageDialog.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Main/RootPageNotifier.h"
#include "i18n/TranslationProvider.h"

namespace app {

namespace side_menu_detail {

// An empty predicate counts as false, so a feature that is not wired up never holds back a mode
// change.
bool call(const std::function<bool()>& f) { return f && f(); }
void run(const std::function<void()>& f) {
    if (f) f();
}
int valueOr(const std::function<int()>& f, int fallback) { return f ? f() : fallback; }

QCoro::Task<bool> ask(QPointer<QWidget> context, SideMenuEnvironment* env, QStringList lines,
                      SideMenuEnvironment::ButtonKeys keys) {
    if (env->confirm) {
        QCoro::Task<bool> asked = env->confirm(std::move(lines), std::move(keys));
        co_return co_await asked;
    }
    inputs::MessageDialog dialog(context);
    co_return co_await dialog.showConfirm(std::move(lines), std::move(keys));
}

// Slots run through the layers of one area before the next area: with 2 layers, area 3 and layer 1
// give 3 * 2 + 1 = 7. The lower bound of 1 keeps a layer count of 0 from mapping all areas to the
// same slot.
int currentSlot(SideMenuEnvironment* env) {
    return valueOr(env->currentArea, 0) * std::max(1, valueOr(env->numberOfLayers, 1)) + valueOr(env->currentLayer, 0);
}

}  // namespace side_menu_detail

QCoro::Task<bool> SideMenuLogic::confirmChangeMode(QPointer<QWidget> context, SideMenuEnvironment* env,
                                                   ViewMode current, ViewMode target) {
    using namespace side_menu_detail;
    const Translations& texts = TranslationProvider::of(context).translations();
    const SideMenuKey& keys = WidgetTestKeys::sideMenu();

    if (current == ViewMode::monitor && target != ViewMode::monitor) {
        if (env->logger && env->logger->isRecording()) {
            SideMenuEnvironment::ButtonKeys buttons{keys.stopLogIsYes().value(), keys.stopLogIsNo().value()};
            const bool yes = co_await ask(context, env, texts.message().saveLog().modeTransition(), buttons);
            if (!yes || !context) co_return false;
            run(env->stopRecording);
            co_return true;
        }
        if (env->canSelectLogFile && !env->canSelectLogFile()) co_return false;
        if (call(env->isLogPlaying)) {
            // Playback halts before the question so that the log does not run on behind it; a "no"
            // resumes it.
            run(env->pauseLog);
            SideMenuEnvironment::ButtonKeys buttons{keys.stopRecordIsYes().value(), keys.stopRecordIsNo().value()};
            const bool yes = co_await ask(context, env, texts.message().logPlay().modeTransition(), buttons);
            if (yes) co_return true;
            run(env->playLog);
            co_return false;
        }
    }
    if (current == ViewMode::areaEditor && target != ViewMode::areaEditor) {
        // This comes before the teaching question, so the single preview stays selected even if
        // the user then declines to leave.
        if (call(env->isAllPreviewSelected) && env->selectSinglePreview) env->selectSinglePreview(currentSlot(env));
        if (call(env->isInTeachingSetting)) {
            run(env->clearInTeachingSetting);
            run(env->finishTeaching);
        }
        // Asked only after the teaching setting has been cleared above, so it sees the state that
        // this clean-up left.
        if (call(env->isTeaching)) {
            const bool yes = co_await ask(context, env, texts.message().areaEdit().teaching().modeTransition(), {});
            if (!yes) co_return false;
            if (context) run(env->finishTeaching);
        }
    }
    if (current == ViewMode::regionParameter && target != ViewMode::regionParameter && env->selectSinglePreview) {
        env->selectSinglePreview(currentSlot(env));
    }
    if (target == ViewMode::regionParameter && env->selectSingleArea) env->selectSingleArea(valueOr(env->currentArea, 0));
    co_return true;
}

QCoro::Task<> SideMenuLogic::changeMode(QPointer<QWidget> context, SideMenuEnvironment* env, ViewMode target) {
    using namespace side_menu_detail;
    if (!env->rootPageNotifier) co_return;
    const ViewMode current = env->rootPageNotifier->viewMode();
    const bool granted = co_await confirmChangeMode(context, env, current, target);
    if (!granted || !context) co_return;
    env->rootPageNotifier->setViewMode(target);
    // Read after the mode is set, so the follow-up steps use the connection as it is now, not as
    // it was before the question.
    const bool connected = call(env->isConnected);
    if (target == ViewMode::monitor && !connected) run(env->resetCanvasCurrentArea);
    if ((target == ViewMode::areaEditor || target == ViewMode::refAreaEditor) && !connected) run(env->repaintAreaLayers);
    if (target == ViewMode::refAreaEditor) run(env->keepReferenceVertexValid);
}

}  // namespace app
