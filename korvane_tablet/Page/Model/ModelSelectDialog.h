#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include "Dialog/RouteDialog.h"

class QPushButton;

namespace inputs {
class DropdownBox;
}

namespace app {

class LocalDatabaseProvider;

// Lets the user choose a supported sensor model when a project is made without
// a sensor. Offers only the models that have a plug-in, preselects the model
// chosen last (the `selectedSensorModel` preference) when it is still offered,
// and answers the chosen name, or none when cancelled.
//
//   std::optional<QString> model = co_await ModelSelectDialog::show(this, preferences);
class ModelSelectDialog : public inputs::RouteDialog {
    Q_OBJECT
public:
    // Object names of the dialog and its controls.
    static QString dialogKey() { return QStringLiteral("modelSelectDialog"); }
    static QString modelsKey() { return QStringLiteral("modelSelectDialog.models"); }
    static QString okKey() { return QStringLiteral("modelSelectDialog.ok"); }
    static QString cancelKey() { return QStringLiteral("modelSelectDialog.cancel"); }

    // The model families with their model names, in display order.
    static const std::vector<std::pair<QString, QStringList>>& modelFamilies();
    // The names of modelFamilies() for which PluginFactory makes a plug-in, in order.
    static QStringList supportedModelNames();
    // The stored name when it is one of `supported`, else the first supported name.
    static QString initialChoice(const QString& stored, const QStringList& supported);

    ModelSelectDialog(QWidget* context, const QStringList& names, const QString& initial);

    // Reads the stored choice, opens the dialog and answers the chosen name;
    // none when cancelled, closed otherwise or when the screen is gone.
    static QCoro::Task<std::optional<QString>> show(QWidget* context, LocalDatabaseProvider& preferences);

    const QString& currentChoice() const { return _choice; }
    inputs::DropdownBox* modelBox() const { return _models; }
    QPushButton* okButton() const { return _ok; }
    QPushButton* cancelButton() const { return _cancel; }

private:
    QString _choice;
    inputs::DropdownBox* _models = nullptr;
    QPushButton* _ok = nullptr;
    QPushButton* _cancel = nullptr;
};

}  // namespace app
