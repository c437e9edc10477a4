#pragma once

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "VntLib/Data/Parameter/ParameterDetail.h"
#include "VntLib/Protocol/ComStatus.h"

namespace app {

// Writes sensor parameters one by one and reports each result as it comes.
class ParamEditHelper {
public:
    struct WriteRecord {
        std::string key;
        bool result = false;
        bool operator==(const WriteRecord&) const = default;
    };

    // What a write needs of the sensor service.
    struct Writer {
        std::function<QCoro::Task<qor::ComStatus>(qor::ParameterDetail)> writeParameter;
        std::function<QCoro::Task<>()> disconnect;
        std::function<bool()> isConnected;
    };

    ParamEditHelper() = delete;

    // One record per parameter written, in list order, over the root page's sensor
    // service. A time-out is a failure: the parameter's record says false, the
    // disconnection is started (not awaited) and the stream ends. Any other failure is
    // reported and the next parameter is tried while the sensor stays connected.
    static QCoro::AsyncGenerator<WriteRecord> writeParam(QPointer<QWidget> context,
                                                         std::vector<qor::ParameterDetail> parameters);
    static QCoro::AsyncGenerator<WriteRecord> writeParam(Writer writer, std::vector<qor::ParameterDetail> parameters);
};

}  // namespace app
