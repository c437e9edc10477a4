#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"
#include "VntLib/Data/Notifier/ReferenceParameterNotifier.h"
#include "VntLib/Data/Notifier/RegionParameterNotifier.h"
#include "VntLib/Data/Notifier/SensorInformationNotifier.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"
#include "VntLib/Protocol/IProtocol.h"
#include "VntLib/Protocol/ResponseDispatcher.h"
#include "VntLib/Protocol/WaitingList.h"
#include "VntLib/State/SensorStateNotifier.h"

namespace qor {

// Stores what each reply carries in the sensor data holders and marks the
// request waiting for it. Replies nobody waits for still update the holders.
class ResponseHandler {
public:
    ResponseHandler(IProtocol& protocol, SensorStateNotifier& sensorStateNotifier,
                    SensorInformationNotifier& informationNotifier, MeasurementDataNotifier& measurementNotifier,
                    ReferenceParameterNotifier& referenceParameterNotifier,
                    RegionParameterNotifier& regionParamNotifier, SensorParameterNotifier& parameterNotifier);
    ResponseHandler(const ResponseHandler&) = delete;
    ResponseHandler& operator=(const ResponseHandler&) = delete;

    // The waiting list (see WaitingList).
    void setWaitingHeader(const std::string& header) { _waiting.setWaitingHeader(header); }
    std::pair<ReceiveStatusType, std::string> checkReceived(std::string_view header) {
        return _waiting.checkReceived(header);
    }
    void removeWaitingHeader(std::string_view header) { _waiting.removeWaitingHeader(header); }
    void clearWaitingHeader() { _waiting.clearWaitingHeader(); }
    const std::vector<ResponseFlag>& waitingFlags() const { return _waiting.flags(); }

    // Data of the area-read replies that a waiting read asked for, in arrival
    // order; the reader empties it. Replies nobody waits for are not kept, and
    // no more than kMaxAreaReadTexts (the regions one layer can have) are held.
    std::vector<std::string> areaReadTexts;
    static constexpr std::size_t kMaxAreaReadTexts = 16;
    // The last reference layer that parsed; the reader takes it and resets it.
    std::optional<ReferenceLayerRecord> referenceLayerRecord;
    // One entry per character of the last area-failure reply, true for "0".
    std::vector<bool> regionOkFlags;

    const ResponseDispatcher& dispatcher() const { return _dispatcher; }

private:
    void _registerResponseHandlers();
    void _setReceivedFlag(const std::string& header, const std::string& status,
                          ReceiveStatusType receiveStatus = ReceiveStatusType::received);
    void _setReceivedErrorFlag(const ResponseMessage& message);
    static bool _isLayerCommand(std::string_view header);
    int _rangeResolution() const;

    void processIN(const ResponseMessage& message);
    void processsIN(const ResponseMessage& message);
    void processGT(const ResponseMessage& message);
    void processGR(const ResponseMessage& message);
    void processAR(const ResponseMessage& message);
    void processYR(const ResponseMessage& message);
    void processCommon(const ResponseMessage& message);
    void processCL(const ResponseMessage& message);
    void processZR(const ResponseMessage& message);
    void processAF(const ResponseMessage& message);
    void processCR(const ResponseMessage& message);
    void processcHL(const ResponseMessage& message);
    void processcHR(const ResponseMessage& message);

    ResponseDispatcher _dispatcher;
    SensorStateNotifier& _sensorStateNotifier;
    SensorInformationNotifier& _informationNotifier;
    MeasurementDataNotifier& _measurementNotifier;
    ReferenceParameterNotifier& _referenceParameterNotifier;
    RegionParameterNotifier& _regionParamNotifier;
    SensorParameterNotifier& _parameterNotifier;
    WaitingList _waiting;
};

}  // namespace qor
