#pragma once

#include <QWidget>

class QLineEdit;

namespace app {

struct OptionPageEnvironment;

// The identification label of the scan-log file names (`qlxFileLabel`): at most 50
// letters, digits, '.', '_' and '-'; every change is written at once.
class FilePrefixField : public QWidget {
    Q_OBJECT
public:
    FilePrefixField(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    QLineEdit* field() const { return _field; }

private:
    OptionPageEnvironment& _environment;
    QLineEdit* _field = nullptr;
};

}  // namespace app
