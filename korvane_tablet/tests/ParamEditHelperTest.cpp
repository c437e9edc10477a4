/*
 * Checks how `ParamEditHelper::writeParam` reports a run of parameter writes and when it ends it,
 * against a sensor scripted in memory. A test sets a status by parameter name, hands the sensor's
 * callbacks to `writeParam` and drains the asynchronous stream into a vector. It then compares the
 * records emitted with what the sensor saw: the names written and the disconnect count. The script
 * must be complete before `collect`, which blocks until the stream ends.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>

#include <map>

#include "Page/Main/ParamEditHelper.h"

using namespace app;
using Record = ParamEditHelper::WriteRecord;

namespace {

struct ScriptedSensor {
    std::map<std::string, qor::ComStatus> statuses;  // success when absent
    std::vector<std::string> written;
    int disconnects = 0;
    bool connected = true;

    // The callbacks capture `this`, so the sensor must outlive the writer and the stream that uses
    // it.
    ParamEditHelper::Writer writer() {
        ParamEditHelper::Writer w;
        w.writeParameter = [this](qor::ParameterDetail detail) -> QCoro::Task<qor::ComStatus> {
            written.push_back(detail.name);
            const auto found = statuses.find(detail.name);
            co_return found == statuses.end() ? qor::ComStatus::success : found->second;
        };
        w.disconnect = [this]() -> QCoro::Task<> {
            ++disconnects;
            connected = false;
            co_return;
        };
        w.isConnected = [this] { return connected; };
        return w;
    }
};

// Taking the generator by value keeps it alive in this coroutine's frame while each record is
// awaited.
QCoro::Task<std::vector<Record>> drain(QCoro::AsyncGenerator<Record> records) {
    std::vector<Record> out;
    for (auto it = co_await records.begin(); it != records.end(); co_await ++it) out.push_back(*it);
    co_return out;
}

std::vector<Record> collect(QCoro::AsyncGenerator<Record> stream) {
    return QCoro::waitFor(drain(std::move(stream)));
}

std::vector<qor::ParameterDetail> three() {
    return {{"a", "1"}, {"b", "2"}, {"c", "3"}};
}

}  // namespace

TEST(ParamEditHelper, ATimeOutIsReportedAsAFailureAndEndsTheWrite) {
    ScriptedSensor sensor;
    sensor.statuses["b"] = qor::ComStatus::timeout;
    const auto records = collect(ParamEditHelper::writeParam(sensor.writer(), three()));
    EXPECT_EQ(records, (std::vector<Record>{{"a", true}, {"b", false}}));
    EXPECT_EQ(sensor.written, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sensor.disconnects, 1);
}

TEST(ParamEditHelper, AFailedParameterIsReportedAndTheNextTriedWhileConnected) {
    ScriptedSensor sensor;
    sensor.statuses["a"] = qor::ComStatus::invalidParameter;
    EXPECT_EQ(collect(ParamEditHelper::writeParam(sensor.writer(), three())),
              (std::vector<Record>{{"a", false}, {"b", true}, {"c", true}}));

    // The link is down from the start, yet "a" is still recorded as written; the run ends at "b",
    // the first failure met without a connection. Unlike the time-out, this end calls no
    // disconnect.
    ScriptedSensor lost;
    lost.statuses["b"] = qor::ComStatus::failure;
    lost.connected = false;
    EXPECT_EQ(collect(ParamEditHelper::writeParam(lost.writer(), three())),
              (std::vector<Record>{{"a", true}, {"b", false}}));
    EXPECT_EQ(lost.disconnects, 0);
}

TEST(ParamEditHelper, AnEmptyListEmitsNothing) {
    ScriptedSensor sensor;
    EXPECT_TRUE(collect(ParamEditHelper::writeParam(sensor.writer(), {})).empty());
    EXPECT_TRUE(sensor.written.empty());
}
