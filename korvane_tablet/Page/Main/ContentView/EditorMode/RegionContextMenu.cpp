/*
 * Builds the popup menu of a region button and carries out the chosen action. showContextMenu
 * reads the page state once, asks enabling which entries are usable and binds each entry to the
 * area, layer and region of that moment. A triggered entry goes to run, which picks the matching
 * area edit operation.
 */
#include "Page/Main/ContentView/EditorMode/RegionContextMenu.h"

#include <QMenu>
#include <QPointer>

#include "Page/Main/ContentView/AreaDrawData/AreaEditLogic.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "i18n/LocaleSettings.h"

namespace app {

RegionContextMenu::Enabling RegionContextMenu::enabling(const LayerDrawRecordNotifier& model) {
    const auto& page = model.services()->pageState();
    const int area = static_cast<int>(page.currentAreaId());
    const int layer = static_cast<int>(page.currentLayerIdValue());
    const int region = static_cast<int>(page.currentRegionId());
    Enabling result;
    const std::optional<qor::RegionPtr> stored = model.storedRegion();
    // Both the optional and the pointer in it must hold something before the type is read. A
    // dependent region can be pasted into region 1 but not into region 0.
    result.paste = stored && *stored && (region > 0 || !qor::isDependentType((*stored)->type()));
    const qor::LayerRecord edited = model.editData(area, layer);
    // The bounds and null checks come before isDefault, so an index outside the layer or an empty
    // place simply disables the entry.
    result.delete_ = region >= 0 && region < edited.length() && edited[region] && !edited[region]->isDefault();
    return result;
}

void RegionContextMenu::run(LayerDrawRecordNotifier& model, RegionAction action, int area, int layer, int region) {
    switch (action) {
        case RegionAction::copy:
            AreaEditLogic::copyRegion(model, area, layer, region);
            break;
        case RegionAction::cut:
            AreaEditLogic::cutRegion(model, area, layer, region);
            break;
        case RegionAction::paste:
            AreaEditLogic::pasteRegion(model, area, layer, region);
            break;
        case RegionAction::delete_:
            AreaEditLogic::deleteRegion(model, area, layer, region);
            break;
    }
}

QMenu* RegionContextMenu::showContextMenu(QWidget* context, QPoint globalPosition, LayerDrawRecordNotifier& model) {
    const auto& page = model.services()->pageState();
    const int area = static_cast<int>(page.currentAreaId());
    const int layer = static_cast<int>(page.currentLayerIdValue());
    const int region = static_cast<int>(page.currentRegionId());
    const Enabling enabled = enabling(model);
    const auto& texts = LocaleSettings::instance().currentTranslations().area().regionSetting().operation();

    auto* menu = new QMenu(context);
    menu->setObjectName(AreaEditorKeys::contextMenu());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The order of this table is the order in the menu. The keys are fixed strings for the object
    // names, so those names do not change with the language as the texts do.
    const struct {
        RegionAction action;
        QString text;
        const char* key;
        bool enabled;
    } entries[] = {
        {RegionAction::copy, texts.copy(), "copy", enabled.copy},
        {RegionAction::cut, texts.cut(), "cut", enabled.cut},
        {RegionAction::paste, texts.paste(), "paste", enabled.paste},
        {RegionAction::delete_, texts.delete_(), "delete", enabled.delete_},
    };
    // A QPointer turns null when the widget is destroyed, which lets the handler drop a choice
    // that arrives after the context is gone. The model is held by a plain pointer, so it must
    // outlive the menu.
    QPointer<QWidget> screen(context);
    LayerDrawRecordNotifier* target = &model;
    for (const auto& entry : entries) {
        QAction* item = menu->addAction(entry.text);
        item->setObjectName(AreaEditorKeys::contextAction(QString::fromLatin1(entry.key)));
        item->setEnabled(entry.enabled);
        // Copied out because the table is a local array that no longer exists when the user picks
        // an entry.
        const RegionAction action = entry.action;
        QObject::connect(item, &QAction::triggered, menu, [screen, target, action, area, layer, region] {
            if (!screen) return;
            run(*target, action, area, layer, region);
        });
    }
    // popup returns at once, unlike exec, so the caller gets the menu while it is still open and
    // must not keep the pointer past its closing.
    menu->popup(globalPosition);
    return menu;
}

}  // namespace app
