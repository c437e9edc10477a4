/*
 * Lays out a back button and a title on a bar that paints its own background. The title sits in an
 * inner row, exposed through titleRow(), so a page can add widgets directly after it without
 * disturbing the outer layout. Clicking the button runs the callback given by the page.
 */
#include "Page/Main/ContentView/OptionMode/LicenseTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "Page/Keys/OptionPageKey.h"

namespace app {

LicenseTitleBar::LicenseTitleBar(const QString& title, const QColor& barColor, std::function<void()> onBack,
                                 QWidget* parent)
    : QWidget(parent), _color(barColor) {
    // The 40 pixel button fits within this height with 8 pixels to spare above and below.
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(12);
    auto* back = new QToolButton(this);
    back->setObjectName(OptionPageKey::licenseBack());
    back->setText(QStringLiteral("\u2190"));
    back->setAutoRaise(true);
    back->setFixedSize(40, 40);
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(QStringLiteral("QToolButton { color: white; font-size: 22px; border: none; }"
                                       "QToolButton:hover { background: rgba(255,255,255,40); border-radius: 20px; }"));
    connect(back, &QToolButton::clicked, this, [onBack = std::move(onBack)] {
        // An empty callback is allowed; the button then does nothing.
        if (onBack) onBack();
    });
    row->addWidget(back);
    // The title's parts keep to one base line among themselves; the title as a whole sits in
    // the middle of the bar, level with the back arrow.
    auto* titleBox = new QWidget(this);
    titleBox->setObjectName(QStringLiteral("licenseTitleBox"));
    // Zero spacing means that a widget added later must bring its own gap, such as a leading blank
    // in its text.
    _titleRow = new QHBoxLayout(titleBox);
    _titleRow->setContentsMargins(0, 0, 0, 0);
    _titleRow->setSpacing(0);
    auto* label = new QLabel(title, titleBox);
    label->setObjectName(QStringLiteral("licenseTitle"));
    label->setStyleSheet(QStringLiteral("color: white;"));
    QFont font = label->font();
    font.setPixelSize(20);
    label->setFont(font);
    _titleRow->addWidget(label, 0, Qt::AlignBottom);
    row->addWidget(titleBox, 0, Qt::AlignVCenter);
    // Sits after the title box, so the title stays next to the arrow however wide the bar is, and
    // grows to the right when parts are added.
    row->addStretch(1);
}

// Fills the whole bar before the child widgets are drawn on top, which gives the white arrow and
// title their contrast.
void LicenseTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), _color);
}

}  // namespace app
