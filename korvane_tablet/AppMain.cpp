// The entry point the host resolves in app.so.
#include "AppEntry.h"
#include "Page/Main/AppStartup.h"

extern "C" __attribute__((visibility("default"))) QWidget* korvane_app_main(const engine::AppStartContext* context) {
    // The arguments are handed over by the host and not used.
    return app::AppStartup::start(context);
}

static_assert(sizeof(&korvane_app_main) == sizeof(engine::AppEntryFunction));
