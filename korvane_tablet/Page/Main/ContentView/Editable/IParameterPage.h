#pragma once

class QWidget;

namespace app {

// What a page offers for adopting content it does not need to know the source of (a project
// file, a scan log, a sensor read). T is the content the page adopts in one piece.
template <class T>
class IParameterPage {
public:
    virtual ~IParameterPage() = default;

    // Every value of the page to its default for the current sensor model.
    virtual void setDefault(QWidget* context) = 0;
    // Adopts the content as the page's values.
    virtual void apply(QWidget* context, const T& content) = 0;
};

}  // namespace app
