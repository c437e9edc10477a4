/*
 * Maps each dot size to its stored name, its translated label and its drawn size, with small as
 * the fallback in every direction.
 */
#include "Page/Main/ContentView/OptionMode/DotSize.h"

#include "app/Translations.h"

namespace app {

DotSize DotSizeName::fromName(const QString& name) {
    // Compares against name(), so the stored names are defined in one place. The match is exact:
    // "medium" gives medium, while "Medium" or an empty text gives small.
    for (DotSize size : {DotSize::large, DotSize::medium, DotSize::small}) {
        if (DotSizeName::name(size) == name) return size;
    }
    return DotSize::small;
}

QString DotSizeName::name(DotSize size) {
    switch (size) {
    case DotSize::large: return QStringLiteral("large");
    case DotSize::medium: return QStringLiteral("medium");
    // Leaves the switch, so the final return serves small and also a value outside the
    // enumeration.
    case DotSize::small: break;
    }
    return QStringLiteral("small");
}

QString DotSizeName::label(DotSize size) {
    const auto& texts = Translations::current().option().measurement().plotting().dotSize();
    switch (size) {
    case DotSize::large: return texts.large();
    case DotSize::medium: return texts.medium();
    case DotSize::small: break;
    }
    return texts.small();
}

int DotSizeName::drawnSize(DotSize size) {
    switch (size) {
    case DotSize::large: return 30;
    case DotSize::medium: return 20;
    case DotSize::small: break;
    }
    return 10;
}

}  // namespace app
