#pragma once

namespace app {

// The first operation asked for at every start.
enum class InitialOperation { connectSensor, createNewProject, openProject, playLog };

}  // namespace app
