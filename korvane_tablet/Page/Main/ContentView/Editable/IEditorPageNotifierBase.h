#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace app {

// The part of an editing page that the root page, the menus and the file operations use
// without knowing the page's content type. The root keeps the four pages as one list of this
// type, always in the order area editor, reference area, region parameters, sensor parameters.
class IEditorPageNotifierBase {
public:
    virtual ~IEditorPageNotifierBase() = default;

    // The page's name for message lists, from the text tree.
    virtual QString getPageName() const = 0;
    // Any value of the page is edited.
    virtual bool isEdited() const = 0;
    // Any value of the page is edited or in error.
    virtual bool isDirty() const = 0;
    // Any value of the page is in error.
    virtual bool isError() const = 0;

    // Cleared at the start of apply, set by apply when the adopted content held values the
    // current sensor model does not accept (the page replaced them by accepted ones).
    bool hasIncompatibleData() const { return _hasIncompatibleData; }
    void setHasIncompatibleData(bool value) { _hasIncompatibleData = value; }

    // True when the read succeeded or the sensor has nothing of this page; items that failed get
    // their error flag, items read again lose it.
    virtual QCoro::Task<bool> readFromSensor(QWidget* context) = 0;
    // Writes the dirty values (every value when isDirtyOnly is false); true when nothing needed
    // writing or everything was written.
    virtual QCoro::Task<bool> writeToSensor(QWidget* context, bool isDirtyOnly) = 0;
    QCoro::Task<bool> writeToSensor(QWidget* context) { return writeToSensor(context, true); }

    virtual void setDefault(QWidget* context) = 0;

private:
    bool _hasIncompatibleData = false;
};

}  // namespace app
