/*
 * Runs the write workers of a recording, one current and any number still finishing. make() starts
 * a worker, has it write the first text and then puts it in place of the current one, which
 * retire() closes while it still answers its writes. The lists sit in a shared State that the
 * longer coroutines hold themselves, so they can go on without the wrapper.
 */
#include "Page/Logger/WriteIsolateWrapper.h"

#include <algorithm>

#include "Isolate/WriteIsolateManager.h"
#include "Page/Main/UnhandledError.h"

namespace app {

WriteIsolateWrapper::WriteIsolateWrapper(engine::Messenger* token) : _token(token), _state(std::make_shared<State>()) {}

WriteIsolateWrapper::~WriteIsolateWrapper() {
    // Workers still running are stopped here; the retiring coroutines then find
    // their manager gone from the list and end.
    auto retiring = std::move(_state->retiring);
    // The shared list is emptied before the managers are destroyed on the next line, so a lookup
    // made meanwhile finds none of them.
    _state->retiring.clear();
    retiring.clear();
    _state->current.reset();
}

QCoro::Task<bool> WriteIsolateWrapper::make(QString path, QString text) {
    const auto state = _state;
    // dropWrites() raises this count. If it was 2 here and reads 3 once the worker has started,
    // the new worker is retired without being given the text.
    const int takeBacks = state->takeBacks;
    std::unique_ptr<WriteIsolateManager> manager = co_await WriteIsolateManager::make(_token);
    if (!manager) co_return false;
    // The writes were taken back while this worker started: it writes nothing, so the
    // disk is left nothing of the recording to do.
    if (state->takeBacks != takeBacks) {
        UnhandledError::over(nullptr).start(retire(state, std::move(manager)));
        co_return false;
    }
    WriteIsolateManager* fresh = manager.get();
    state->paths.emplace_back(fresh, path);
    // Listed while its first write is pending, so that dropWrites() can reach a worker that is
    // neither current nor retiring yet.
    state->starting.push_back(fresh);
    const bool written = co_await fresh->invoke(path, text);
    std::erase(state->starting, fresh);
    if (!written) {
        UnhandledError::over(nullptr).start(retire(state, std::move(manager)));
        co_return false;
    }
    // The previous worker is replaced only after the new one has written its text; when that write
    // fails, the previous one stays current.
    if (state->current) UnhandledError::over(nullptr).start(retire(state, std::move(state->current)));
    state->current = std::move(manager);
    co_return true;
}

QCoro::Task<bool> WriteIsolateWrapper::write(QString path, QString text) {
    if (!_state->current) co_return false;
    co_return co_await _state->current->invoke(std::move(path), std::move(text));
}

QCoro::Task<> WriteIsolateWrapper::close() {
    if (!_state->current) co_return;
    co_await retire(_state, std::move(_state->current));
}

void WriteIsolateWrapper::closeLater() {
    if (!_state->current) return;
    UnhandledError::over(nullptr).start(retire(_state, std::move(_state->current)));
}

QCoro::Task<std::vector<std::pair<QString, qint64>>> WriteIsolateWrapper::dropWrites(std::vector<QString> paths) {
    const auto state = _state;
    ++state->takeBacks;
    for (const auto& entry : state->paths) {
        if (std::find(paths.begin(), paths.end(), entry.second) == paths.end()) paths.push_back(entry.second);
    }
    // The workers are gathered first because the lists can change during the waits below, which
    // would break a loop running over them directly.
    std::vector<WriteIsolateManager*> running;
    for (const auto& manager : state->retiring) running.push_back(manager.get());
    if (state->current) running.push_back(state->current.get());
    for (WriteIsolateManager* manager : state->starting) running.push_back(manager);
    std::vector<std::pair<QString, qint64>> dropped;
    for (const QString& path : paths) dropped.emplace_back(path, 0);
    for (WriteIsolateManager* manager : running) {
        for (auto& [path, count] : dropped) {
            // A worker may have ended while another one answered.
            const bool held = state->current.get() == manager ||
                              std::any_of(state->retiring.begin(), state->retiring.end(),
                                          [manager](const auto& m) { return m.get() == manager; }) ||
                              std::find(state->starting.begin(), state->starting.end(), manager) !=
                                  state->starting.end();
            if (!held) break;
            const qint64 taken = co_await manager->dropWrites(path);
            // Counts add up over the workers, and a negative answer sticks: 3 and then 4 give 7,
            // but 3, -1 and then 4 give -1 for that path.
            count = taken < 0 || count < 0 ? -1 : count + taken;
        }
    }
    co_return dropped;
}

// Workers still writing their first text are in neither place, so they are not counted.
int WriteIsolateWrapper::runningWorkers() const {
    int count = _state->current && _state->current->isRunning() ? 1 : 0;
    for (const auto& manager : _state->retiring) {
        if (manager->isRunning()) ++count;
    }
    return count;
}

QCoro::Task<> WriteIsolateWrapper::retire(std::shared_ptr<State> state, std::unique_ptr<WriteIsolateManager> manager) {
    WriteIsolateManager* closing = manager.get();
    state->retiring.push_back(std::move(manager));
    co_await closing->close();
    // The manager is looked up anew by its address, as the list may have changed during the wait.
    // Its paths are forgotten only now, so dropWrites() covers them while the worker is closing.
    auto& list = state->retiring;
    const auto it = std::find_if(list.begin(), list.end(), [closing](const auto& m) { return m.get() == closing; });
    if (it != list.end()) list.erase(it);
    std::erase_if(state->paths, [closing](const auto& entry) { return entry.first == closing; });
}

}  // namespace app
