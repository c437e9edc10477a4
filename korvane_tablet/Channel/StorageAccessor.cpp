#include "Channel/StorageAccessor.h"

#include "Channel/HostChannelCall.h"

namespace app {

QCoro::Task<qint64> StorageAccessor::getFreeSpaceMB(QString filePath) const {
    // Built before the co_await: an initializer list inside it trips the compiler.
    const engine::CodecValue request = engine::CodecValue::List{filePath.toStdString()};
    co_return HostChannelCall::toInt(co_await HostChannelCall::invokeForResult(
        _messenger, QStringLiteral("StorageAccessor"), QStringLiteral("getFreeSpaceMB"), request));
}

}  // namespace app
