#pragma once

#include <functional>

#include "Page/Main/ContentView/DataTable/DataTableCellElement.h"

namespace app {

// The inline integer editor of a vertex table cell: no step buttons, no status, focused at once;
// every committed value goes to onChanged, every focus change to onFocusChanged.
class ReferenceVertexEditorCell : public DataTableCellElement {
public:
    ReferenceVertexEditorCell(int value, int minimum, int maximum, double width, std::function<void(int)> onChanged,
                              std::function<void(bool)> onFocusChanged);
    QWidget* createWidget(QWidget* parent) const override;

private:
    int _value;
    int _minimum;
    int _maximum;
    double _width;
    std::function<void(int)> _onChanged;
    std::function<void(bool)> _onFocusChanged;
};

}  // namespace app
