/*
 * Builds the object names of the area editor's controls as dotted paths that start with
 * areaEditor, regionSetting or areaPreview. The functions hold no state and can be called in any
 * order; equal arguments give equal text, so code that names a control and code that looks it up
 * can share one spelling. Controls that occur several times carry their number or id in the name,
 * which is what keeps them apart.
 */
#pragma once

#include <QString>

namespace app {

// Object names of the area editor page's controls.
struct AreaEditorKeys {
    static QString page() { return QStringLiteral("areaEditor"); }
    static QString teachingStrip() { return QStringLiteral("areaEditor.teachingStrip"); }
    static QString regionSetting() { return QStringLiteral("regionSetting"); }
    static QString veil() { return QStringLiteral("regionSetting.veil"); }
    // The number goes in as passed: regionButton(2) gives regionSetting.region.2. The dot before
    // it keeps these names apart from regionSetting.regionType.
    static QString regionButton(int region) { return QStringLiteral("regionSetting.region.%1").arg(region); }
    static QString regionType() { return QStringLiteral("regionSetting.regionType"); }
    static QString shapePanel() { return QStringLiteral("regionSetting.shape"); }
    static QString arcRadius() { return QStringLiteral("regionSetting.arc.radius"); }
    static QString arcStart() { return QStringLiteral("regionSetting.arc.startAngle"); }
    static QString arcSweep() { return QStringLiteral("regionSetting.arc.sweepAngle"); }
    // The flag picks the end of the range: true gives the name ending in From, false the one
    // ending in To. rectHeight follows the same rule.
    static QString rectWidth(bool lower) {
        return lower ? QStringLiteral("regionSetting.rect.widthFrom") : QStringLiteral("regionSetting.rect.widthTo");
    }
    static QString rectHeight(bool lower) {
        return lower ? QStringLiteral("regionSetting.rect.heightFrom") : QStringLiteral("regionSetting.rect.heightTo");
    }
    static QString dependentOffset() { return QStringLiteral("regionSetting.dependent.offset"); }
    static QString pointMode() { return QStringLiteral("regionSetting.polygon.pointMode"); }
    static QString removeMode() { return QStringLiteral("regionSetting.polygon.removeMode"); }
    static QString teaching() { return QStringLiteral("regionSetting.polygon.teaching"); }
    static QString reducePoints() { return QStringLiteral("regionSetting.polygon.reducePoints"); }
    static QString addPoint() { return QStringLiteral("regionSetting.points.add"); }
    static QString removePoint() { return QStringLiteral("regionSetting.points.remove"); }
    static QString pointsTable() { return QStringLiteral("regionSetting.points.table"); }
    static QString parameters() { return QStringLiteral("regionSetting.parameters"); }
    static QString parametersHeader() { return QStringLiteral("regionSetting.parameters.header"); }
    static QString parametersStatus() { return QStringLiteral("regionSetting.parameters.status"); }
    static QString parametersDelete() { return QStringLiteral("regionSetting.parameters.delete"); }
    static QString parametersReset() { return QStringLiteral("regionSetting.parameters.reset"); }
    // The prefix is the singular "parameter": an id such as status gives
    // regionSetting.parameter.status and so cannot clash with the fixed
    // regionSetting.parameters.status. The id is appended, not filled in with arg, so a percent
    // sign in it stays as it is.
    static QString parameter(const QString& id) { return QStringLiteral("regionSetting.parameter.") + id; }
    // Extends the name that parameter(id) gives, so the two prefixes must change together.
    static QString parameterLabel(const QString& id) { return QStringLiteral("regionSetting.parameter.") + id + QStringLiteral(".label"); }
    static QString areaParameterBox() { return QStringLiteral("regionSetting.areaParameters"); }
    static QString contextMenu() { return QStringLiteral("regionSetting.contextMenu"); }
    static QString contextAction(const QString& action) { return QStringLiteral("regionSetting.contextMenu.") + action; }
    static QString originEditor() { return QStringLiteral("regionSetting.origin"); }
    static QString originHeader() { return QStringLiteral("regionSetting.origin.header"); }
    static QString originX() { return QStringLiteral("regionSetting.origin.x"); }
    static QString originY() { return QStringLiteral("regionSetting.origin.y"); }
    static QString originZero() { return QStringLiteral("regionSetting.origin.setToZero"); }
    static QString previewList() { return QStringLiteral("areaPreview"); }
    static QString previewHeader() { return QStringLiteral("areaPreview.header"); }
    static QString previewFocusMark() { return QStringLiteral("areaPreview.focusMark"); }
    static QString previewEntry(int area) { return QStringLiteral("areaPreview.entry.%1").arg(area); }
    static QString previewAreaCell(int area) { return QStringLiteral("areaPreview.area.%1").arg(area); }
    // The first arg call fills %1 and the second %2, so previewRow(2, 0) gives
    // areaPreview.row.2.0. Without the dot between the numbers, area 1 with layer 11 and area 11
    // with layer 1 would share a name.
    static QString previewRow(int area, int layer) { return QStringLiteral("areaPreview.row.%1.%2").arg(area).arg(layer); }
};

}  // namespace app
