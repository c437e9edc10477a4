/*
 * Builds the dialog shown while a log is read and turns a position and a size into a bar and a
 * percentage. The constructor creates the widgets and then calls setProgress once, so that method
 * must find the bar and the label already in place. The reader's progress arrives through
 * setProgress, and a click on the button leaves as the canceled signal. The dialog does not stop
 * any reading itself; that is up to whoever listens to the signal.
 */
#include "Page/Main/ContentView/MonitorMode/LogReadProgressDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "Dialog/LibraryStyle.h"
#include "Page/Keys/LogExtractorKey.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace log_read_progress_detail {
// The bar counts in thousandths, finer than the whole percents of the label, so it moves more
// smoothly.
constexpr int kBarSteps = 1000;
}

LogReadProgressDialog::LogReadProgressDialog(QWidget* context, const QString& title) : RouteDialog(context) {
    setObjectName(LogExtractorKey().readProgress().value());
    setWindowTitle(title);
    setDismissible(false);
    setCloseRequestClosesProgram(true);
    setMinimumWidth(380);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 12);
    root->setSpacing(12);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("logExtractor.progressTitle"));
    titleLabel->setWordWrap(true);
    QFont f = titleLabel->font();
    f.setPixelSize(18);
    titleLabel->setFont(f);
    root->addWidget(titleLabel);

    _bar = new QProgressBar(this);
    _bar->setObjectName(QStringLiteral("logExtractor.progressBar"));
    _bar->setRange(0, log_read_progress_detail::kBarSteps);
    _bar->setTextVisible(false);
    _bar->setFixedHeight(6);
    _bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: #D0D0D0; }"
                                       "QProgressBar::chunk { border-radius: 3px; background: #009688; }"));
    root->addWidget(_bar);

    _percent = new QLabel(this);
    _percent->setObjectName(QStringLiteral("logExtractor.progressPercent"));
    root->addWidget(_percent);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    _cancel = new QPushButton(LocaleSettings::instance().currentTranslations().monitor().logPlayer().cancel(), this);
    _cancel->setObjectName(QStringLiteral("logExtractor.cancel"));
    _cancel->setStyleSheet(inputs::LibraryStyle::textButtonSheet());
    // Keeps Enter from pressing Cancel as an automatic default button.
    _cancel->setAutoDefault(false);
    connect(_cancel, &QPushButton::clicked, this, &LogReadProgressDialog::canceled);
    row->addWidget(_cancel);
    setCancelButton(_cancel);
    root->addLayout(row);
    // A size of 0 takes the guarded branch, so the dialog opens with an empty bar and "0%".
    setProgress(0, 0);
}

// The ratio is computed in floating point, and a size below 1 gives 0 instead of a division by
// zero. For 1234 of 10000 the ratio is 0.1234: the bar rounds 123.4 to 123 steps, while the label
// rounds 12.34 up to "13%".
void LogReadProgressDialog::setProgress(qint64 progress, qint64 size) {
    const double value = size < 1 ? 0.0 : static_cast<double>(progress) / static_cast<double>(size);
    _bar->setValue(static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * log_read_progress_detail::kBarSteps)));
    // Lines arrive by the thousand: the text is laid out again only when it changes.
    const QString percent = QString::number(static_cast<qint64>(std::ceil(value * 100.0))) + QStringLiteral("%");
    if (_percent->text() != percent) _percent->setText(percent);
}

QString LogReadProgressDialog::percentText() const { return _percent->text(); }

}  // namespace app
