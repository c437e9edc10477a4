/*
 * Builds one setting row inside a frameless scroll strip and keeps it in step with its logic. The
 * constructor obtains the logic, lays out the parts that the model and options ask for, subscribes
 * to changes and ends with a first rebuild(). From then on a change of the logic or of its enabled
 * flag leads back to rebuild(), which updates the logic before the widgets read from it. Model and
 * logic may each be null; the row still gets an input from SettingInputFactory.
 */
#include "SettingItem/SettingItemWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "SettingItem/InputStatusExt.h"
#include "SettingItem/SettingInputElement.h"
#include "SettingItem/SettingInputFactory.h"

namespace inputs {

namespace {
constexpr int kRowHeight = 48;

QLabel* rowText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(15);
    label->setFont(f);
    return label;
}
}  // namespace

SettingItemWidget::SettingItemWidget(InputLogicFactory& factory, std::shared_ptr<const SettingItemModelBase> model,
                                     Options options, QWidget* parent)
    : QWidget(parent), _model(std::move(model)), _options(options) {
    if (_model && !_model->id.isEmpty()) setObjectName(_model->id);
    _logic = factory.logicFor(_model, _status);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The row's input takes the keyboard, not the strip that scrolls it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    // Has no parent yet: setWidget() below makes the scroll area its owner, and is called once the
    // layout is filled.
    auto* line = new QWidget;
    line->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    if (_options.showInputStatus) {
        _indicator = InputStatusExt::getIndicator(_status->value(), line);
        _indicator->setObjectName(QStringLiteral("inputStatus"));
        row->addWidget(_indicator);
        _subscriptions.push_back(_status->listen([this] { _indicator->setStatus(_status->value()); }));
    }
    // False for a null model, which also guards the unit further down; a hidden label therefore
    // hides the unit too.
    const bool labelled = _model && _model->isLabelVisible;
    if (labelled && !_model->label.isEmpty()) {
        _label = rowText(_model->label + QStringLiteral(" : "), line);
        _label->setObjectName(QStringLiteral("settingLabel"));
        row->addWidget(_label);
    }
    _element = SettingInputFactory::create(_model, _logic, line);
    // Set even when the label is hidden, since commitFocused() reads it to name the row.
    if (_model) _element->setAccessibleName(_model->label);
    _element->setFixedHeight(kRowHeight);
    row->addWidget(_element);
    if (labelled && !_model->unit.isEmpty()) {
        _unit = rowText(QStringLiteral(" ") + _model->unit, line);
        _unit->setObjectName(QStringLiteral("settingUnit"));
        row->addWidget(_unit);
    }
    row->addStretch(1);
    scroll->setWidget(line);
    scroll->setFixedHeight(kRowHeight);
    setFixedHeight(kRowHeight);

    if (_logic) {
        _subscriptions.push_back(_logic->listenChanged([this] { rebuild(); }));
        _subscriptions.push_back(_logic->enabled()->listen([this] { rebuild(); }));
    }
    rebuild();
}

// If update() or refresh() reports a change, the subscriptions call back into this method. The
// nested call only sets _rebuildAgain and the running loop makes another pass, so the widgets end
// up with the latest state without recursion. The logic has to settle: if each pass reported a
// change, the loop would not end.
void SettingItemWidget::rebuild() {
    if (_rebuilding) {
        // A change reported while building: build once more afterwards.
        _rebuildAgain = true;
        return;
    }
    _rebuilding = true;
    do {
        _rebuildAgain = false;
        if (_logic) _logic->update(this);
        const bool enabled = _logic && _logic->enabled()->value();
        const QString colour = (!enabled && _options.grayOutLabel) ? QStringLiteral("color: #9E9E9E;") : QString();
        if (_label) _label->setStyleSheet(colour);
        if (_unit) _unit->setStyleSheet(colour);
        if (_indicator) _indicator->setStatus(_status->value());
        _element->refresh();
    } while (_rebuildAgain);
    _rebuilding = false;
}

}  // namespace inputs
