#include "Page/Main/ContentView/EditorMode/ArcEditorLogic.h"

#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"

namespace app {

void ArcEditorLogic::changeDeterminedRadius(int radius) {
    changeValue(qor::RegionType::arc, [radius](qor::RegionRecord& r) {
        r.as<qor::RegionArcRecord>()->setRadius(radius);
        return true;
    });
}

void ArcEditorLogic::changeDeterminedStartAngle(double degrees) {
    changeValue(qor::RegionType::arc, [degrees](qor::RegionRecord& r) {
        auto* arc = r.as<qor::RegionArcRecord>();
        const double end = degrees + (arc->endAngle() - arc->startAngle());
        // Each setter sorts: store the angle that keeps start <= end at every step, or a move past
        // the old end would swap the pair and the arc would lose its sweep.
        if (degrees > arc->startAngle()) {
            arc->setEndAngle(end);
            arc->setStartAngle(degrees);
        } else {
            arc->setStartAngle(degrees);
            arc->setEndAngle(end);
        }
        return true;
    });
}

void ArcEditorLogic::changeDeterminedEndAngle(double sweep) {
    changeValue(qor::RegionType::arc, [sweep](qor::RegionRecord& r) {
        auto* arc = r.as<qor::RegionArcRecord>();
        arc->setEndAngle(arc->startAngle() + sweep);
        return true;
    });
}

double ArcEditorLogic::sweepOf(double startAngle, double endAngle) {
    return startAngle == endAngle ? 360.0 : endAngle - startAngle;
}

}  // namespace app
