#pragma once

#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "VntLib/Data/Parameter/ParameterDetail.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"
#include "VntLib/Protocol/ComStatus.h"

class QWidget;

namespace app {

class ReferencePageNotifier;
class ReferenceAreaEditRecord;

// Reading, writing, applying and defaults of the reference page. Stateless; every operation
// takes the page and the calling screen and stops touching the screen once it is gone.
//
// Only success counts as a done item: a layer or parameter that the sensor refuses with any
// other status (invalid parameter, still generating, ...) is marked in error and makes the
// operation fail, and only the items written successfully become unedited values.
class ReferencePageLogic {
public:
    static QCoro::Task<bool> readFromSensor(ReferencePageNotifier& page, QWidget* context);
    static QCoro::Task<bool> writeToSensor(ReferencePageNotifier& page, QWidget* context, bool isDirtyOnly);

    static QCoro::Task<qor::ComStatus> read(ReferencePageNotifier& page, QWidget* context);
    static QCoro::Task<qor::ComStatus> writeParameterWithProgress(ReferencePageNotifier& page, QWidget* context,
                                                                  std::vector<qor::ParameterDetail> details);
    static QCoro::Task<qor::ComStatus> writeAreaWithProgress(ReferencePageNotifier& page, QWidget* context,
                                                             std::vector<qor::ReferenceLayerRecord> layers);

    static std::vector<qor::ParameterDetail> getDirtyParameterDetails(const ReferencePageNotifier& page);
    static std::vector<qor::ParameterDetail> getAllParameterDetails(const ReferencePageNotifier& page);

    static void apply(ReferencePageNotifier& page, QWidget* context, const ReferenceAreaEditRecord& record);
    static void setDefault(ReferencePageNotifier& page, QWidget* context);

    // A layer is over the limit when its largest maximum exceeds the area maximum range; a layer
    // without steps never is.
    static bool isOverLimit(const qor::ReferenceLayerRecord& layer, int areaMaxRange);

private:
    static std::vector<qor::ParameterDetail> _getSpecifiedParameterDetails(const ReferencePageNotifier& page,
                                                                           const std::vector<std::string>& names);
    static void _setDefaultArea(ReferencePageNotifier& page);
};

}  // namespace app
