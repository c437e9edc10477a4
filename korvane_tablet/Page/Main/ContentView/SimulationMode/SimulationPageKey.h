/*
 * Builds the texts that identify the page, its panel and their controls, so that naming a control
 * and finding it again use one definition.
 */
#pragma once

#include <QString>

namespace app {

// Object names of the simulation page's controls.
struct SimulationPageKey {
    static QString page() { return QStringLiteral("simulation.page"); }
    static QString panel() { return QStringLiteral("simulation.panel"); }
    static QString inputCheck() { return QStringLiteral("simulation.inputCheck"); }
    static QString inputValue() { return QStringLiteral("simulation.inputValue"); }
    // The bit number becomes part of the name: bit 3 gives "simulation.inputBit.3", so each button
    // of the section has its own name.
    static QString inputBit(int b) { return QStringLiteral("simulation.inputBit.%1").arg(b); }
    static QString outputCheck() { return QStringLiteral("simulation.outputCheck"); }
    static QString outputValue() { return QStringLiteral("simulation.outputValue"); }
    static QString outputBit(int b) { return QStringLiteral("simulation.outputBit.%1").arg(b); }
    static QString faultCheck() { return QStringLiteral("simulation.faultCheck"); }
    static QString apply() { return QStringLiteral("simulation.apply"); }
};

}  // namespace app
