#pragma once

namespace app {

// Holds back a page's change notifications while many values change at once: a whole
// file's values would otherwise rebuild the page once per value.
class NotificationHold {
public:
    // True while a change runs under run(); the notification is then only noted.
    bool absorbs() {
        if (_depth == 0) return false;
        _noted = true;
        return true;
    }

    // Runs change with the notifications it causes held back; true when the outermost
    // run held back any.
    template <class Change>
    bool run(Change&& change) {
        struct Depth {
            int& depth;
            ~Depth() { --depth; }
        };
        const bool outer = _depth == 0;
        if (outer) _noted = false;
        {
            ++_depth;
            const Depth depth{_depth};
            change();
        }
        return outer && _noted;
    }

private:
    int _depth = 0;
    bool _noted = false;
};

}  // namespace app
