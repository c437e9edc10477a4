/*
 * Stacks the file selector, the slider, the control buttons and the table in one scrollable
 * column, with thin dividers between them. The parts share a single player: each receives it and
 * none is wired to another here. Choosing a file is the only action handled in this code, and it
 * starts the extractor's load through the error handler.
 */
#include "Page/Main/ContentView/MonitorMode/LogPlayerWidget.h"

#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>

#include "Page/Keys/LogPlayerKey.h"
#include "Page/Main/ContentView/MonitorMode/LogExtractor.h"
#include "Page/Main/ContentView/MonitorMode/LogFileSelector.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayController.h"
#include "Page/Main/ContentView/MonitorMode/LogPlaySlider.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/ContentView/MonitorMode/LogTable.h"
#include "Page/Main/UnhandledError.h"

namespace app {

namespace log_player_widget_detail {

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #BDBDBD;"));
    return line;
}

}  // namespace log_player_widget_detail

LogPlayerWidget::LogPlayerWidget(LogPlayerNotifier& player, LogExtractor& extractor,
                                 qor::SensorInformationNotifier& information, QWidget* parent)
    : QScrollArea(parent) {
    setObjectName(LogPlayerKey::panel());
    setFixedWidth(350);
    setFrameShape(QFrame::NoFrame);
    // The body follows the width and height of the panel, but its minimum height of 400 makes the
    // scroll area scroll once the panel is lower than that.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);

    auto* body = new QWidget(this);
    body->setMinimumHeight(400);
    body->setObjectName(QStringLiteral("logPlayer.body"));
    body->setAttribute(Qt::WA_StyledBackground, true);
    // The dot in the object name is escaped, because a style sheet would otherwise read it as the
    // start of a class selector. Selecting by name keeps the white background off the child
    // widgets.
    body->setStyleSheet(QStringLiteral("#logPlayer\\.body { background: white; }"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    LogPlayerNotifier* playerPtr = &player;
    LogExtractor* extractorPtr = &extractor;
    QPointer<QWidget> self(this);
    // The guarded pointer turns null if the panel is destroyed, while the player and the extractor
    // are held as raw pointers and must outlive any load started here.
    _selector = new LogFileSelector(
        player,
        [self, playerPtr, extractorPtr] {
            UnhandledError::over(self).start(extractorPtr->loadAndApply(*playerPtr),
                                  [playerPtr, extractorPtr] { extractorPtr->giveBackAfterFailure(*playerPtr); });
        },
        body);
    column->addWidget(_selector);
    column->addWidget(log_player_widget_detail::divider(body));
    _slider = new LogPlaySlider(player, body);
    column->addWidget(_slider);
    column->addWidget(log_player_widget_detail::divider(body));
    _controller = new LogPlayController(player, body);
    column->addWidget(_controller);
    column->addWidget(log_player_widget_detail::divider(body));
    _table = new LogTable(player, information, body);
    // Only the table has a stretch factor, so it takes the height the other parts leave.
    column->addWidget(_table, 1);
    setWidget(body);
}

}  // namespace app
