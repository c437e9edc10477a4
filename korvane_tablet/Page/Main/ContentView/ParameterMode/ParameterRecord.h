#pragma once

#include <optional>

#include "Page/Main/ContentView/Editable/AbstractEditableValue.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPostWriteProcess.h"
#include "VntLib/Data/Parameter/ParameterValue.h"

namespace app {

// One sensor parameter of the sensor-parameter page: edit, original and default
// value with the error flag, the display order and what follows its write.
class ParameterRecord : public AbstractEditableValue<qor::ParameterValue> {
public:
    ParameterRecord(qor::ParameterValue defaultValue, int order, std::optional<ParameterPostWriteProcess> process)
        : AbstractEditableValue<qor::ParameterValue>(std::move(defaultValue)), _order(order),
          _process(std::move(process)) {}
    ParameterRecord(const ParameterRecord&) = default;
    ParameterRecord& operator=(const ParameterRecord&) = default;

    int order() const { return _order; }
    const std::optional<ParameterPostWriteProcess>& postWriteProcess() const { return _process; }

    // error with the error flag; normal without an original value; edited when
    // an edit value differs from the original; normal otherwise.
    EditStatus editStatus() const {
        if (isError()) return EditStatus::error;
        if (!original()) return EditStatus::normal;
        if (edit() && !(*edit() == *original())) return EditStatus::edited;
        return EditStatus::normal;
    }

private:
    int _order;
    std::optional<ParameterPostWriteProcess> _process;
};

}  // namespace app
