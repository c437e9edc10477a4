/*
 * Builds a read-only dialog of labelled sensor facts and opens it without making the caller wait.
 * show() converts the strings, creates the dialog and starts its run as a separate task; the OK
 * button ends that run by popping the dialog. The texts are fixed in the constructor, so showing
 * newer values takes a new dialog.
 */
#include "Page/Main/Dialog/SensorInformationDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Dialog/Extension/NavigatorExt.h"
#include "Dialog/LibraryStyle.h"
#include "Page/Keys/SensorInformationKey.h"
#include "Page/Main/UnhandledError.h"
#include "app/Translations.h"

namespace app {

SensorInformationDialog::SensorInformationDialog(QWidget* context, const QString& currentStatus,
                                                 const QString& firmwareVersion, const QString& productName,
                                                 const QString& serialNumber)
    : inputs::RouteDialog(context) {
    const SensorInformationKey keys;
    const auto& texts = Translations::current().dialog().sensorInfo();
    setObjectName(keys.dialog().value());
    setWindowTitle(texts.title());
    setMinimumWidth(360);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(10);

    auto* title = new QLabel(texts.title(), this);
    title->setObjectName(QStringLiteral("sensorInfo.title"));
    QFont f = title->font();
    f.setPixelSize(18);
    title->setFont(f);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(6);

    // The rows appear in the order listed here. The value members only refer to the constructor's
    // arguments, which is enough because the array is used up before the constructor returns.
    const struct {
        const WidgetKey& key;
        QString label;
        const QString& value;
    } lines[] = {
        {keys.productName(), texts.productName(), productName},
        {keys.serialNumber(), texts.serialNumber(), serialNumber},
        {keys.firmwareVersion(), texts.firmwareVersion(), firmwareVersion},
        {keys.currentState(), texts.status(), currentStatus},
    };
    for (const auto& line : lines) {
        // An empty value still gets its row: an empty serial number reads as the label, " : " and
        // "<NOT SET>", so a missing fact can be told from a missing line.
        auto* label = new QLabel(line.label + QStringLiteral(" : ") + getText(line.value), this);
        label->setObjectName(line.key.value());
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Lets the operator select a line with the mouse, for example to copy the serial number.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
    }

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    _ok = new QPushButton(QStringLiteral("OK"), this);
    _ok->setObjectName(keys.exit().value());
    _ok->setStyleSheet(inputs::LibraryStyle::textButtonSheet());
    // Keeps the dialog from treating OK as the button that Enter presses, which a push button in a
    // QDialog would otherwise be open to.
    _ok->setAutoDefault(false);
    actions->addWidget(_ok);
    column->addSpacing(6);
    column->addLayout(actions);

    // The true only marks a close through OK; show() below does not look at it.
    connect(_ok, &QPushButton::clicked, this, [this] { inputs::NavigatorExt::safetyPop(this, QVariant(true)); });
}

QString SensorInformationDialog::getText(const QString& value) {
    return value.isEmpty() ? QStringLiteral("<NOT SET>") : value;
}

// The std::string values are read as UTF-8. The returned pointer is not owned by the caller and
// dangles once the dialog has closed, so a caller that keeps it should hold it in a QPointer.
SensorInformationDialog* SensorInformationDialog::show(QWidget* context, const std::string& currentStatus,
                                                       const std::string& firmwareVersion,
                                                       const std::string& productName,
                                                       const std::string& serialNumber) {
    if (!context) return nullptr;
    auto* dialog = new SensorInformationDialog(context, QString::fromStdString(currentStatus),
                                               QString::fromStdString(firmwareVersion),
                                               QString::fromStdString(productName),
                                               QString::fromStdString(serialNumber));
    // Not awaited: the run deletes the dialog once it has closed.
    UnhandledError::over(context).start(inputs::RouteDialog::run(dialog));
    return dialog;
}

}  // namespace app
