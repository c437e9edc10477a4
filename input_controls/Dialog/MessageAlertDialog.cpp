/*
 * Lays out an alert from an icon, a title, message lines and button labels, and closes it with the
 * index of the clicked button. The size of the scrolling message area is settled in two passes:
 * the constructor estimates it from font metrics, and the first show corrects it from the real
 * viewport width. Both passes share _scroll and _scrollLimit, and _scroll stays null when there
 * are no lines. Clicks go through NavigatorExt::safetyPop, which finds this dialog as its own
 * window and hands the index to closeWith.
 */
#include "Dialog/MessageAlertDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <QStyle>
#include <QVBoxLayout>

#include "Dialog/Extension/NavigatorExt.h"
#include "Dialog/LibraryStyle.h"

namespace inputs {

namespace {

// The information case shares the final return, which also covers a value outside the enumerators.
// Without a default label, compilers can warn when a new enumerator is not handled here.
QStyle::StandardPixmap pixmapOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::error: return QStyle::SP_MessageBoxCritical;
    case MessageIcon::warning: return QStyle::SP_MessageBoxWarning;
    case MessageIcon::information: break;
    }
    return QStyle::SP_MessageBoxInformation;
}

constexpr int kMinWidth = 320;
constexpr int kMaxWidth = 560;

}  // namespace

MessageAlertDialog::MessageAlertDialog(QWidget* context, MessageIcon icon, const QString& title,
                                       const QStringList& lines, const QStringList& buttonLabels,
                                       const QList<std::optional<QString>>& buttonKeys,
                                       const std::optional<QString>& dialogKey, int focusIndex)
    : RouteDialog(context), _focusIndex(focusIndex) {
    if (dialogKey) setObjectName(*dialogKey);
    setWindowTitle(title);
    // Escape gives the answer of the last button, as any close without one.
    setDismissible(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 16, 12);
    root->setSpacing(14);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    auto* iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("messageIcon"));
    iconLabel->setPixmap(style()->standardIcon(pixmapOf(icon)).pixmap(28, 28));
    titleRow->addWidget(iconLabel);
    auto* titleLabel = new QLabel(QStringLiteral(" ") + title, this);
    titleLabel->setObjectName(QStringLiteral("messageTitle"));
    QFont titleFont = titleLabel->font();
    titleFont.setPixelSize(20);
    titleLabel->setFont(titleFont);
    titleRow->addWidget(titleLabel);
    titleRow->addStretch(1);
    root->addLayout(titleRow);

    if (!lines.isEmpty()) {
        // Created without a parent because setWidget below hands it to the scroll area, which then
        // owns it.
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("messageLines"));
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(0, 0, 8, 0);
        bodyLayout->setSpacing(4);
        for (const QString& line : lines) {
            auto* text = new QLabel(line, body);
            text->setObjectName(QStringLiteral("messageLine"));
            // Plain text keeps markup characters in a message visible as typed instead of being
            // read as rich text.
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            QFont f = text->font();
            f.setPixelSize(15);
            text->setFont(f);
            bodyLayout->addWidget(text);
        }
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("messageScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        // A Tab stop only while the lines scroll (the arrows then scroll them), framed while it
        // has the keyboard.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setStyleSheet(QStringLiteral("QScrollArea#messageScroll:focus { border: 2px solid #1565C0; }"));
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setWidget(body);
        scroll->viewport()->setAutoFillBackground(false);
        // Has to follow setWidget, which switches the widget's background fill on.
        body->setAutoFillBackground(false);
        // As wide as the longest line allows, as tall as the message up to half
        // the screen; beyond that the lines scroll and the buttons stay in view.
        QFont lineFont = font();
        // The same pixel size as the line labels; if one changes, the other must too, or the
        // measured width no longer fits the text.
        lineFont.setPixelSize(15);
        const QFontMetrics metrics(lineFont);
        int natural = 0;
        for (const QString& line : lines) {
            // A line may hold its own breaks, so the widest single part counts, not the length of
            // the whole string.
            for (const QString& part : line.split(QLatin1Char('\n'))) natural = std::max(natural, metrics.horizontalAdvance(part));
        }
        const int margins = 24 + 16 + 8 + 14;
        // The margins add up to 62, so the text width stays within 258 and 498. A widest part of
        // 100 gives 258, 300 gives 308, and 700 gives 498, where the labels wrap.
        const int textWidth = std::clamp(natural + 8, kMinWidth - margins, kMaxWidth - margins);
        const int barWidth = scroll->verticalScrollBar()->sizeHint().width();
        // Measured as if the scroll bar took its share of the width. Narrower text wraps into at
        // least as many rows, so this first estimate leans towards too tall; showEvent replaces
        // it.
        const int textHeight = 2 + (bodyLayout->hasHeightForWidth() ? bodyLayout->totalHeightForWidth(textWidth - barWidth)
                                                                    : body->sizeHint().height());
        const QScreen* screen = context ? context->screen() : QApplication::primaryScreen();
        // An available height of 1080 allows 540 for the lines; 400 stands in when no screen is
        // known.
        const int limit = screen ? screen->availableGeometry().height() / 2 : 400;
        scroll->setFixedHeight(std::min(textHeight, limit));
        scroll->setMinimumWidth(textWidth + (textHeight > limit ? barWidth : 0));
        root->addWidget(scroll, 1);
        _scroll = scroll;
        _scrollLimit = limit;
    }

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    for (int i = 0; i < buttonLabels.size(); ++i) {
        auto* button = new QPushButton(buttonLabels[i], this);
        button->setStyleSheet(LibraryStyle::textButtonSheet());
        // Enter presses the focused button.
        button->setAutoDefault(true);
        button->setCursor(Qt::PointingHandCursor);
        // The key list may be shorter than the labels or hold empty entries; those buttons get no
        // object name.
        if (i < buttonKeys.size() && buttonKeys[i]) button->setObjectName(*buttonKeys[i]);
        // The index is captured by value and travels as an int, which MessageDialog uses to look
        // up the answer. The order of the labels must therefore match the caller's button list.
        connect(button, &QPushButton::clicked, this, [this, i] { NavigatorExt::safetyPop(this, QVariant(i)); });
        actions->addWidget(button);
        _buttons.append(button);
    }
    root->addLayout(actions);

    setMinimumWidth(kMinWidth);
    setMaximumWidth(kMaxWidth);
}

void MessageAlertDialog::showEvent(QShowEvent* event) {
    // Asked before the base handler runs, because that handler records the first show. Later shows
    // keep the fitted height.
    if (_scroll && !wasShown()) {
        // Now that the width is settled, fit the scroll area to the wrapped lines.
        adjustSize();
        QWidget* body = _scroll->widget();
        const int needed = body->heightForWidth(_scroll->viewport()->width());
        // heightForWidth gives -1 when the layout has no height that depends on width; the
        // constructor's estimate then stands.
        if (needed > 0) {
            // With a limit of 540, a needed height of 300 fixes the area at 302 without a scroll
            // bar, while 539 exceeds the limit by one and makes it scroll at 540.
            const bool fits = needed + 2 <= _scrollLimit;
            _scroll->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
            _scroll->setFocusPolicy(fits ? Qt::NoFocus : Qt::StrongFocus);
            _scroll->setFixedHeight(fits ? needed + 2 : _scrollLimit);
        }
    }
    RouteDialog::showEvent(event);
    // Runs at every show. The index is clamped, so 5 with two buttons focuses the second; the
    // empty check is needed because clamp requires an upper bound not below the lower one.
    if (!_buttons.isEmpty()) _buttons.at(std::clamp(_focusIndex, 0, int(_buttons.size()) - 1))->setFocus(Qt::OtherFocusReason);
}

}  // namespace inputs
