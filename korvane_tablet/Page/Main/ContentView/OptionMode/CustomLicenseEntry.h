#pragma once

#include <QString>

namespace app {

// An extra entry of the licence list (the Bluetooth trademark notice).
struct CustomLicenseEntry {
    QString title;
    QString content;
};

}  // namespace app
