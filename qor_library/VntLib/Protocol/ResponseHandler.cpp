/*
 * Connects reply headers to the code that stores their contents. A verified line reaches a handler
 * through the dispatcher; the handler parses the data, passes the result to a notifier or a public
 * member, and then marks the matching entry in the waiting list. Storing comes before marking, so
 * whoever sees the entry as received finds the data in place. A line with a wrong checksum skips
 * the parsers and just changes the waiting entry.
 */
#include "VntLib/Protocol/ResponseHandler.h"

#include <stdexcept>

#include "VntLib/Protocol/CHLParser.h"
#include "VntLib/Protocol/CHRParser.h"
#include "VntLib/Protocol/CLParser.h"
#include "VntLib/Protocol/CRParser.h"
#include "VntLib/Protocol/GTParser.h"
#include "VntLib/Protocol/INParser.h"
#include "VntLib/Protocol/ReplyText.h"
#include "VntLib/Protocol/YRParser.h"
#include "VntLib/Protocol/ZRParser.h"

namespace qor {

namespace {
constexpr std::string_view kSuccess = "00";
}

// The handlers reach the notifiers and the waiting list through this, so they are registered in
// the body, when those members exist. The captured pointer is also why the object must stay at one
// address.
ResponseHandler::ResponseHandler(IProtocol& protocol, SensorStateNotifier& sensorStateNotifier,
                                 SensorInformationNotifier& informationNotifier,
                                 MeasurementDataNotifier& measurementNotifier,
                                 ReferenceParameterNotifier& referenceParameterNotifier,
                                 RegionParameterNotifier& regionParamNotifier,
                                 SensorParameterNotifier& parameterNotifier)
    : _dispatcher(protocol, [this](const ResponseMessage& m) { _setReceivedErrorFlag(m); }),
      _sensorStateNotifier(sensorStateNotifier),
      _informationNotifier(informationNotifier),
      _measurementNotifier(measurementNotifier),
      _referenceParameterNotifier(referenceParameterNotifier),
      _regionParamNotifier(regionParamNotifier),
      _parameterNotifier(parameterNotifier) {
    _registerResponseHandlers();
}

void ResponseHandler::_registerResponseHandlers() {
    using Member = void (ResponseHandler::*)(const ResponseMessage&);
    // The plain and "#c" forms of a command can share a handler, which looks at the header where
    // the two differ. A header listed twice makes registerHandler throw, and the exception leaves
    // the constructor.
    const std::pair<const char*, Member> table[] = {
        {"#IN", &ResponseHandler::processIN},      {"#sIN", &ResponseHandler::processsIN},
        {"#GT", &ResponseHandler::processGT},      {"#GR", &ResponseHandler::processGR},
        {"#cGT", &ResponseHandler::processGT},     {"#cGR", &ResponseHandler::processGR},
        {"#ST", &ResponseHandler::processCommon},  {"#AR", &ResponseHandler::processAR},
        {"#AW", &ResponseHandler::processCommon},  {"#cAR", &ResponseHandler::processAR},
        {"#cAW", &ResponseHandler::processCommon}, {"#YR", &ResponseHandler::processYR},
        {"#YS", &ResponseHandler::processCommon},  {"#YW", &ResponseHandler::processCommon},
        {"#ZL", &ResponseHandler::processCL},      {"#ZR", &ResponseHandler::processZR},
        {"#ZW", &ResponseHandler::processCommon},  {"#AC", &ResponseHandler::processCommon},
        {"#AF", &ResponseHandler::processAF},      {"#cAF", &ResponseHandler::processAF},
        {"#CL", &ResponseHandler::processCL},      {"#CR", &ResponseHandler::processCR},
        {"#CW", &ResponseHandler::processCommon},  {"#PD", &ResponseHandler::processCommon},
        {"#PE", &ResponseHandler::processCommon},  {"#RB", &ResponseHandler::processCommon},
        {"#SM", &ResponseHandler::processCommon},  {"#cHL", &ResponseHandler::processcHL},
        {"#cHR", &ResponseHandler::processcHR},    {"#cHW", &ResponseHandler::processCommon},
        {"#PS", &ResponseHandler::processCommon},  {"#PA", &ResponseHandler::processCommon},
    };
    for (const auto& entry : table) {
        // Copied so that the lambda holds the member pointer itself; the table is local and gone
        // once this method returns.
        const Member member = entry.second;
        _dispatcher.registerHandler(entry.first, [this, member](const ResponseMessage& m) { (this->*member)(m); });
    }
}

// The default receiveStatus means that the line arrived intact, not that the command succeeded: a
// refused command is also marked received, and the waiting side has to look at the status code.
void ResponseHandler::_setReceivedFlag(const std::string& header, const std::string& status,
                                       ReceiveStatusType receiveStatus) {
    _waiting.setReceivedFlag(header, status, receiveStatus);
}

void ResponseHandler::_setReceivedErrorFlag(const ResponseMessage& message) {
    // A format error marks nothing, so the waiting entry keeps the state it had.
    if (message.errorType == ProtocolErrorType::sumCheckError) {
        _setReceivedFlag(message.header, message.status, ReceiveStatusType::crcError);
    }
}

// The comparison is case-sensitive: "#cGT" is a layer command, "#CL" is not. The answer tells
// GTParser whether to expect a seven-character head with a layer digit or a six-character one
// without.
bool ResponseHandler::_isLayerCommand(std::string_view header) { return header.substr(0, 2) == "#c"; }

// Read anew for each scan, so a scan is scaled by the resolution held when it arrives: with
// resolution 2, the step "03E8" (1000) becomes 2000. An information reply that changes the
// resolution does not rescale earlier scans.
int ResponseHandler::_rangeResolution() const { return _informationNotifier.value()->rangeResolution(); }

void ResponseHandler::processIN(const ResponseMessage& message) {
    if (message.status == kSuccess && !message.data.empty()) {
        _informationNotifier.update(INParser::parse(message.data));
        // The state is read back from the information just stored, so the update above has to come
        // first.
        _sensorStateNotifier.update(_informationNotifier.value()->currentState());
    } else {
        // A failed or empty reply leaves the sensor state alone, and the request is still marked
        // below with its status.
        _informationNotifier.validityUpdate();
    }
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processsIN(const ResponseMessage& message) {
    if (message.status == kSuccess && !message.data.empty()) {
        // Differs from processIN in going through partialUpdate; the state is again taken from the
        // holder afterwards, not from the reply's own records.
        _informationNotifier.partialUpdate(INParser::parse(message.data));
        _sensorStateNotifier.update(_informationNotifier.value()->currentState());
    } else {
        _informationNotifier.validityUpdate();
    }
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processGT(const ResponseMessage& message) {
    // The status is not tested here: a reply without scan data fails the parser's shape check, and
    // the resulting empty scan is passed on to the notifier.
    _measurementNotifier.update(GTParser::parse(MeasurementType::distanceIntensity, _isLayerCommand(message.header),
                                                message.data, _rangeResolution()));
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processGR(const ResponseMessage& message) {
    // Steps are four digits here, against eight in processGT, so the intensity list stays empty.
    _measurementNotifier.update(
        GTParser::parse(MeasurementType::distance, _isLayerCommand(message.header), message.data, _rangeResolution()));
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processAR(const ResponseMessage& message) {
    // The status plays no part, so a failing reply adds its data too, even an empty text. Once the
    // list is full, further texts are dropped but their requests are still marked.
    if (_waiting.isWaiting(message.header) && areaReadTexts.size() < kMaxAreaReadTexts) {
        areaReadTexts.push_back(message.data);
    }
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processYR(const ResponseMessage& message) {
    if (message.status == kSuccess && !message.data.empty()) {
        // A layer that does not parse leaves the earlier record in place, although the request is
        // marked received.
        if (auto layer = YRParser::parse(message.data)) referenceLayerRecord = std::move(*layer);
    }
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processCommon(const ResponseMessage& message) { _setReceivedFlag(message.header, message.status); }

void ResponseHandler::processCL(const ResponseMessage& message) {
    if (message.status == kSuccess) {
        auto definitions = CLParser::parse(message.data);
        // A prefix test, since rfind with position 0 can match just at the start. "#ZL" is the
        // other header registered for this handler and takes the else branch.
        if (message.header.rfind("#CL", 0) == 0) {
            _parameterNotifier.setDefinitions(std::move(definitions));
        } else {
            _referenceParameterNotifier.setDefinitions(std::move(definitions));
        }
    }
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processZR(const ResponseMessage& message) {
    if (message.status == kSuccess) {
        // One reply can carry several details, and they are handed over one at a time.
        for (const auto& detail : ZRParser::parse(message.data)) _referenceParameterNotifier.setDetail(detail);
    }
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processAF(const ResponseMessage& message) {
    if (message.status == kSuccess) {
        // Cleared first because the flags are appended: "0100" gives true, false, true, true, with
        // nothing left from a longer earlier reply. A failed reply keeps the old flags.
        regionOkFlags.clear();
        for (const char c : message.data) regionOkFlags.push_back(c == '0');
    }
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processCR(const ResponseMessage& message) {
    if (message.status == kSuccess) _parameterNotifier.setDetail(CRParser::parse(message.data));
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processcHL(const ResponseMessage& message) {
    if (message.status == kSuccess) _regionParamNotifier.setDefinitions(CHLParser::parse(message.data));
    _setReceivedFlag(message.header, message.status);
}

void ResponseHandler::processcHR(const ResponseMessage& message) {
    if (message.status == kSuccess) {
        const std::string_view data = message.data;
        if (data.size() < 4) return;
        // Two digits of area, then one of region: data starting "012" means area 1, region 2. The
        // parser below still gets the whole text, prefix included.
        const auto area = ReplyText::decimalValue(data.substr(0, 2));
        const auto region = ReplyText::decimalValue(data.substr(2, 1));
        if (!area || !region) return;
        for (const auto& detail : CHRParser::parse(data)) {
            // The try sits inside the loop so that one rejected position does not lose the details
            // after it.
            try {
                _regionParamNotifier.setDetail(
                    RegionParameterDetail(detail.name, detail.value, static_cast<int>(*area), static_cast<int>(*region)));
            } catch (const std::out_of_range&) {
                // A position the sensor's geometry does not have: the value is dropped.
            }
        }
    }
    _setReceivedFlag(message.header, message.status);
}

}  // namespace qor
