#include "Page/Main/ParamEditHelper.h"

#include "Page/Main/RootPage.h"
#include "Page/Main/UnhandledError.h"

namespace app {

namespace {

// Starts a coroutine and lets it run on without anyone awaiting it.
QCoro::Task<> paramEditHelperDetached(std::function<QCoro::Task<>()> operation) {
    co_await operation();
}

}  // namespace

QCoro::AsyncGenerator<ParamEditHelper::WriteRecord> ParamEditHelper::writeParam(
    QPointer<QWidget> context, std::vector<qor::ParameterDetail> parameters) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    SensorServiceProvider& service = root->sensorState().sensorService();
    Writer writer;
    writer.writeParameter = [&service](qor::ParameterDetail detail) { return service.writeParameter(std::move(detail)); };
    writer.disconnect = [&service] { return service.disconnect(); };
    writer.isConnected = [&service] { return service.isConnecting(); };
    auto records = writeParam(std::move(writer), std::move(parameters));
    // The sensor-parameter page takes each result (its error flags) once it is part of
    // the root page.
    for (auto it = co_await records.begin(); it != records.end(); co_await ++it) {
        if (!context) co_return;
        co_yield *it;
    }
}

QCoro::AsyncGenerator<ParamEditHelper::WriteRecord> ParamEditHelper::writeParam(
    Writer writer, std::vector<qor::ParameterDetail> parameters) {
    for (auto& parameter : parameters) {
        const std::string name = parameter.name;
        const qor::ComStatus status = co_await writer.writeParameter(std::move(parameter));
        if (status == qor::ComStatus::timeout) {
            // Never counted as written: the caller sees this parameter fail, then the end.
            UnhandledError::over(nullptr).start(paramEditHelperDetached(writer.disconnect));
            WriteRecord failed;
            failed.key = name;
            failed.result = false;
            co_yield failed;
            co_return;
        }
        WriteRecord record;
        record.key = name;
        record.result = status == qor::ComStatus::success;
        co_yield record;
        if (!record.result && !writer.isConnected()) co_return;
    }
}

}  // namespace app
