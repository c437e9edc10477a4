/*
 * Fills the self-description of a model from fixed values; only the product name and the
 * interfaces text come from the caller.
 */
#include "Page/Model/SensorBasicInformation.h"

#include "Page/Model/INRecordGenerator.h"

namespace app {

SensorBasicInformation::SensorBasicInformation(const std::string& interfaces, std::string modelName)
    : _modelName(std::move(modelName)) {
    using G = INRecordGenerator;
    // Assigned in the body because _records is declared before _modelName: in the initializer list
    // it would be built first and read a name that does not exist yet. The flag in numeric()
    // chooses hexadecimal, so 2880 with width 4 becomes " B40", while the decimal motor speed
    // stays "1200".
    _records = {
        G::string("product_name", _modelName),
        G::numeric("field_of_view", true, 4, 100),
        G::numeric("num_steps", true, 4, 2880),
        G::numeric("first_step", true, 4, 0),
        G::numeric("last_step", true, 4, 800),
        G::numeric("front_step", true, 4, 400),
        G::numeric("min_range", true, 4, 10),
        G::numeric("max_range", true, 4, 30000),
        G::numeric("max_level", true, 4, 30000),
        G::numeric("range_resolution", true, 2, 1),
        G::numeric("max_areas", false, 2, 2),
        G::numeric("max_regions", true, 1, 5),
        G::numeric("area_max_range", true, 4, 10000),
        G::numeric("motor_speed", false, 4, 1200),
        G::boolean("supports_detached", false),
        G::string("auxiliary_outputs", "Reference"),
        G::boolean("supports_multi_layer", true),
        G::numeric("number_of_layers", true, 1, 3),
        G::numeric("layer_mode", true, 1, 0),
        G::boolean("supports_laser_off_area", false),
        G::boolean("supports_reference_area", true),
    };
    if (!interfaces.empty()) _records.push_back(G::string("comm_interfaces", interfaces));
}

}  // namespace app
