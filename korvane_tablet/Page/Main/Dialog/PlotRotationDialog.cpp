/*
 * Shows the angle editor and applies each committed angle to the view at once through the caller's
 * operation. One shared angle value links the numeric field, the zero button and OK: the first two
 * write it and start the operation, and OK runs the operation again with the final value. Angles
 * pass through normalizeAngle before they reach the operation, except for the zero button, which
 * sets a plain 0.
 */
#include "Page/Main/Dialog/PlotRotationDialog.h"

#include <cmath>
#include <memory>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "Page/Main/UnhandledError.h"
#include "SettingItem/SettingNumericUpDown.h"
#include "app/Translations.h"

namespace app {

PlotRotationDialog::PlotRotationDialog(QWidget* context, AngleOperation angleOperation, double openingAngle)
    : _context(context), _angleOperation(std::move(angleOperation)), _openingAngle(openingAngle) {}

double PlotRotationDialog::normalizeAngle(double degrees) {
    // Infinity and NaN have no remainder, so they count as 0. For finite input, -90 wraps to 270,
    // and 725.26 wraps to 5.26 and is rounded to 5.3.
    if (!std::isfinite(degrees)) return 0.0;
    const auto wrap = [](double value) {
        const double m = std::fmod(value, 360.0);
        return m < 0.0 ? m + 360.0 : m;
    };
    // Rounding can land on 360.0 (359.96): that is 0 again.
    const double rounded = wrap(QString::number(wrap(degrees), 'f', 1).toDouble());
    // fmod keeps the sign of its input, so -360 gives -0.0. That compares equal to 0.0 and is
    // replaced by the positive zero here.
    return rounded == 0.0 ? 0.0 : rounded;
}

QCoro::Task<std::optional<bool>> PlotRotationDialog::show() {
    if (!_context) co_return std::nullopt;
    const QString key = screenKey();
    const auto& texts = Translations::current().dialog().plotRotation();
    // Held by shared pointer because the callbacks below can run after this function has
    // suspended, and they must all see the same angle.
    auto angle = std::make_shared<double>(normalizeAngle(_openingAngle));
    const AngleOperation operation = _angleOperation;

    auto* row = new QWidget;
    row->setObjectName(key + QStringLiteral(".angleRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(texts.contents().angle().label()));
    inputs::NumericBinding binding;
    binding.min = 0.0;
    binding.max = 359.9;
    binding.step = 0.1;
    binding.fractionDigits = 1;
    binding.commitOnRepeat = true;
    binding.upDownVisible = true;
    binding.width = 80;
    binding.currentValue = [angle] { return *angle; };
    binding.commit = [angle, operation](double value) {
        *angle = normalizeAngle(value);
        // commit is a plain function and cannot wait, so the operation is started and left to run.
        // An empty operation is skipped, as calling it would throw.
        if (operation) UnhandledError::over(nullptr).start(operation(*angle));
    };
    auto* field = new inputs::SettingNumericUpDown(binding);
    field->setObjectName(key + QStringLiteral(".angle"));
    layout->addWidget(field);
    layout->addWidget(new QLabel(texts.contents().angle().unit()));
    auto* zero = new QPushButton(texts.contents().setToZero());
    zero->setObjectName(key + QStringLiteral(".setToZero"));
    zero->setFlat(false);
    layout->addWidget(zero);
    layout->addStretch();

    auto onOk = [angle, operation]() -> QCoro::Task<> {
        if (operation) co_await operation(*angle);
    };
    auto* dialog =
        new inputs::SettingsDialog(_context, {row}, UnhandledError::shielded(_context, onOk), texts.title(), 350);
    dialog->setObjectName(key);
    QObject::connect(zero, &QPushButton::clicked, dialog, [angle, operation, field] {
        *angle = 0.0;
        // The field reads the angle through currentValue, so it has to be told to read again after
        // a change made outside it.
        field->refresh();
        if (operation) UnhandledError::over(field).start(operation(0.0));
    });
    _dialog = dialog;
    co_return co_await inputs::SettingsDialog::show(dialog);
}

}  // namespace app
