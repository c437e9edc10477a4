/*
 * Turns a host dialog into one awaited path. Each picker clears its flag, sends the request and
 * then polls until the callback has set that flag and the last path. Callbacks and pickers meet in
 * a shared State, which the pickers hold by shared pointer and the callbacks by weak pointer.
 */
#include "Channel/ShowPicker.h"

#include <QCoroTimer>

#include <chrono>

namespace app {

using namespace std::chrono_literals;

ShowPicker::ShowPicker(engine::Messenger* messenger)
    : _messenger(messenger),
      _state(std::make_shared<State>()),
      _directoryAccessor(messenger),
      _fileAccessor(messenger) {
    if (!_messenger) return;
    IDirectoryAccessorCallback::setUp(_messenger, &_directoryCallback);
    IFileAccessorCallback::setUp(_messenger, &_fileCallback);
    std::weak_ptr<State> weak = _state;
    _fileCallback.onFinishedFunction = [weak](bool success, const QString& path) {
        if (auto state = weak.lock()) {
            state->openFile = success;
            state->lastPath = path;
        }
    };
    _fileCallback.onFinishedSelectSaveFunction = [weak](bool success, const QString& path) {
        if (auto state = weak.lock()) {
            state->save = success;
            state->lastPath = path;
        }
    };
    _directoryCallback.onFinishedFunction = [weak](bool success, const QString& path) {
        if (auto state = weak.lock()) {
            state->folder = success;
            state->lastPath = path;
        }
    };
}

ShowPicker::~ShowPicker() {
    if (!_messenger) return;
    // The registrations hold bare pointers to the callback members, so serving must stop before
    // those members are destroyed.
    IDirectoryAccessorCallback::setUp(_messenger, nullptr);
    IFileAccessorCallback::setUp(_messenger, nullptr);
}

QCoro::Task<QString> ShowPicker::showFilePicker(QString extension, QString title) {
    // The state and the accessor are copied into the coroutine, so nothing reads this object after
    // the first suspension.
    auto state = _state;
    const FileAccessor files = _fileAccessor;
    state->openFile.reset();  // before the request: a callback ahead of its reply still counts
    co_await files.displayFileDialog(extension, title);
    co_return co_await waitCallback(state, &State::openFile);
}

QCoro::Task<QString> ShowPicker::showSavePicker() {
    auto state = _state;
    const FileAccessor files = _fileAccessor;
    // A flag left from an earlier dialog would end the wait at once with an old path.
    state->save.reset();
    co_await files.displaySaveFileDialog();
    co_return co_await waitCallback(state, &State::save);
}

QCoro::Task<QString> ShowPicker::showDirPicker() {
    auto state = _state;
    const DirectoryAccessor folders = _directoryAccessor;
    state->folder.reset();
    co_await folders.displayDialog();
    co_return co_await waitCallback(state, &State::folder);
}

// Waits at most 200 polls of 10 ms, about 2 seconds. It tests whether the flag has a value, not
// the bool itself, so an answer of false also ends the wait.
QCoro::Task<QString> ShowPicker::waitCallback(std::shared_ptr<State> state, RefBool State::*flag) {
    // The host sends the callback before it answers: it is normally there at once, and
    // the path goes on without a poll's wait.
    for (int polls = 0; !((*state).*flag).has_value() && polls < kCallbackPolls; ++polls) {
        co_await QCoro::sleepFor(10ms);
    }
    // The success flag is not used: a cancelled dialog answers with "".
    if (!((*state).*flag).has_value()) co_return QString();
    co_return state->lastPath;
}

}  // namespace app
