#pragma once

#include <memory>

#include <QCoro/QCoroTask>

class QWidget;

#include "Page/Main/ContentView/EditorMode/AreaTeaching.h"

namespace app {

class AreaTeachingNotifier;
class LayerDrawRecordNotifier;
class LocalDatabaseProvider;
class TeachingSettingsNotifier;

// The user-facing steps of teaching after the teaching area is placed: the settings dialog's
// answer, finishing and cancelling. A whole teaching run, from Start to its end, is one undo step
// of the taught slot.
class AreaTeachingOperation {
public:
    // Shows the teaching settings dialog over the context, then applies its answer with the
    // settings it stored. True when teaching started.
    static QCoro::Task<bool> startTeaching(QWidget* context, LayerDrawRecordNotifier& model, AreaTeachingNotifier& state,
                                           std::shared_ptr<TeachingSettingsNotifier> settingsState,
                                           LocalDatabaseProvider& preferences, bool bluetooth);
    // The stored teaching preferences; grouping is the stored "grouping" on a Bluetooth link.
    static QCoro::Task<AreaTeaching::Settings> readSettings(LocalDatabaseProvider& preferences, bool bluetooth);
    // Applies the settings dialog's answer. Start loads the teaching state and sets isTeaching;
    // any other answer only leaves the corner placing: nothing was taught yet, so the slot's
    // edits and history stay as they are. False when Start could not load (the current region
    // is not a polygon or free region).
    static bool setTeachingSettings(LayerDrawRecordNotifier& model, AreaTeachingNotifier& state, bool start,
                                    const AreaTeaching::Settings& settings);
    // Ends teaching: the taught region becomes one undo step, the running state is reset.
    static void finishTeaching(LayerDrawRecordNotifier& model, AreaTeachingNotifier& state);
    // Ends corner placing and teaching; the region as last taught stays (as one undo step), the
    // scan count and the merge history stay for a following run.
    static void cancelTeaching(LayerDrawRecordNotifier& model, AreaTeachingNotifier& state);

private:
    static void _commitRun(LayerDrawRecordNotifier& model, AreaTeachingNotifier& state);
};

}  // namespace app
