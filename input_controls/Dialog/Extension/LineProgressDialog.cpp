/*
 * Builds a column of title, bar and count with an optional Cancel row, then shows progress from a
 * single number. The constructor ends in the same setDone that later updates call. A click on
 * Cancel only emits canceled; closing the dialog is left to whoever is connected to that signal.
 */
#include "Dialog/Extension/LineProgressDialog.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "Dialog/LibraryStyle.h"
#include "i18n/LocaleSettings.h"

namespace inputs {

namespace {
// The bar counts thousandths of the whole, not units of the total, because a range of 0 to 0 would
// turn QProgressBar into a busy indicator.
constexpr int kBarSteps = 1000;
}

LineProgressDialog::LineProgressDialog(QWidget* context, const QString& title, int total, bool visibleCancel)
    : RouteDialog(context), _total(total) {
    setWindowTitle(title);
    setDismissible(false);
    setCloseRequestClosesProgram(true);
    setMinimumWidth(360);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, visibleCancel ? 12 : 20);
    root->setSpacing(12);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("progressTitle"));
    titleLabel->setWordWrap(true);
    QFont f = titleLabel->font();
    f.setPixelSize(18);
    titleLabel->setFont(f);
    root->addWidget(titleLabel);

    _bar = new QProgressBar(this);
    _bar->setObjectName(QStringLiteral("progressBar"));
    _bar->setRange(0, kBarSteps);
    _bar->setTextVisible(false);
    _bar->setFixedHeight(6);
    _bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: #B2DFDB; }"
                                       "QProgressBar::chunk { border-radius: 3px; background: #009688; }"));
    root->addWidget(_bar);

    _count = new QLabel(this);
    _count->setObjectName(QStringLiteral("progressCount"));
    root->addWidget(_count);

    if (visibleCancel) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        _cancel = new QPushButton(LocaleSettings::tr().message().button().cancel(), this);
        _cancel->setObjectName(QStringLiteral("progressCancel"));
        _cancel->setStyleSheet(LibraryStyle::textButtonSheet());
        _cancel->setAutoDefault(false);
        connect(_cancel, &QPushButton::clicked, this, &LineProgressDialog::canceled);
        row->addWidget(_cancel);
        setCancelButton(_cancel);
        root->addLayout(row);
    }
    // Must come after _bar and _count are created, since setDone writes to both.
    setDone(0);
}

void LineProgressDialog::setDone(int done) {
    const double fraction = static_cast<double>(done) / static_cast<double>(_total);
    // A total of 0 divides to NaN or infinity and shows an empty bar. 3 of 8 gives 0.375, so value
    // 375; 12 of 8 is clamped to 1000, while the count still reads "12 / 8".
    const double shown = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    _bar->setValue(static_cast<int>(std::lround(shown * kBarSteps)));
    _count->setText(QStringLiteral("%1 / %2").arg(done).arg(_total));
}

}  // namespace inputs
