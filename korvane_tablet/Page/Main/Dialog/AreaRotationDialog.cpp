/*
 * Shows a dialog with one numeric field for an angle and, on OK, a second message that asks for
 * confirmation before the angle is applied. The field, its commit and the OK handler share one
 * angle value, which passes through roundAngle() at each commit. The confirmation text comes from
 * confirmLines(), and the apply operation is awaited inside the OK handler.
 */
#include "Page/Main/Dialog/AreaRotationDialog.h"

#include <memory>

#include <QHBoxLayout>
#include <QLabel>

#include "Dialog/AnswerStyle.h"
#include "Dialog/MessageDialog.h"
#include "Page/Main/UnhandledError.h"
#include "SettingItem/SettingNumericUpDown.h"
#include "app/Translations.h"

namespace app {

AreaRotationDialog::AreaRotationDialog(QWidget* context, Apply apply, bool hasRectangle, bool hasFree)
    : _context(context), _apply(std::move(apply)), _hasRectangle(hasRectangle), _hasFree(hasFree) {}

double AreaRotationDialog::roundAngle(double degrees) {
    const double rounded = QString::number(degrees, 'f', 1).toDouble();
    return rounded == 0.0 ? 0.0 : rounded;
}

QStringList AreaRotationDialog::confirmLines(double degrees, bool hasRectangle, bool hasFree) {
    const auto& texts = Translations::current().dialog().areaRotation().contents().messages();
    // This format drops trailing zeros, so 90 comes out as "90" and gets ".0" added below, while
    // 12.3 stays as it is. Exponent forms are left alone.
    QString angle = QString::number(degrees, 'g', 15);
    if (!angle.contains(QLatin1Char('.')) && !angle.contains(QLatin1Char('e'))) angle += QStringLiteral(".0");
    QStringList lines{texts.confirm(angle)};
    if (hasRectangle) lines << QStringLiteral("*") + texts.hasRectangle();
    if (hasFree) lines << QStringLiteral("*") + texts.hasFree();
    return lines;
}

QCoro::Task<std::optional<bool>> AreaRotationDialog::show() {
    // The context is held weakly and may be gone before the dialog is shown.
    if (!_context) co_return std::nullopt;
    const QString key = screenKey();
    const auto& texts = Translations::current().dialog().areaRotation();
    auto angle = std::make_shared<double>(0.0);

    auto* row = new QWidget;
    row->setObjectName(key + QStringLiteral(".angleRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(texts.contents().angle().label()));
    inputs::NumericBinding binding;
    binding.min = -180.0;
    binding.max = 180.0;
    binding.step = 0.1;
    binding.fractionDigits = 1;
    binding.commitOnRepeat = true;
    binding.upDownVisible = true;
    binding.width = 80;
    binding.currentValue = [angle] { return *angle; };
    // Rounding at each commit keeps steps of 0.1 from piling up binary error: 0.1 + 0.2 is stored
    // as 0.3, not 0.30000000000000004.
    binding.commit = [angle](double value) { *angle = roundAngle(value); };
    auto* field = new inputs::SettingNumericUpDown(binding);
    field->setObjectName(key + QStringLiteral(".angle"));
    layout->addWidget(field);
    layout->addWidget(new QLabel(texts.contents().angle().unit()));
    layout->addStretch();

    // Copied into locals so that the OK handler does not depend on this object.
    QPointer<QWidget> context = _context;
    const Apply apply = _apply;
    const bool hasRectangle = _hasRectangle;
    const bool hasFree = _hasFree;
    auto onOk = [context, apply, angle, hasRectangle, hasFree]() -> QCoro::Task<> {
        // Taken before the confirmation is awaited, so the number that is confirmed is the number
        // that is applied.
        const double degrees = *angle;
        inputs::MessageDialog message(context);
        const bool confirmed = co_await message.showConfirm(confirmLines(degrees, hasRectangle, hasFree), {},
                                                            inputs::AnswerStyle::oKCancel);
        if (confirmed && apply) co_await apply(degrees);
    };
    auto* dialog =
        new inputs::SettingsDialog(_context, {row}, UnhandledError::shielded(_context, onOk), texts.title(), 300);
    dialog->setObjectName(key);
    // Set before the wait so that openDialog() gives the dialog while it is shown.
    _dialog = dialog;
    co_return co_await inputs::SettingsDialog::show(dialog);
}

}  // namespace app
