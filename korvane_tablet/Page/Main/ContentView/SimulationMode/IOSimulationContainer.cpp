/*
 * Shows the input or output bits of the simulation as a check box, a number field and one button
 * per bit. User changes are written to the shared simulation state, and refresh(), run by the
 * listeners on that state and on the sensor information, brings the widgets in line with it. The
 * widgets are rebuilt only when the number of bits or the auxiliary names change. Auxiliary
 * outputs take the bit numbers from the top downwards, each on a row of its own below the ordinary
 * bits.
 */
#include "Page/Main/ContentView/SimulationMode/IOSimulationContainer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/MonitorMode/BorderedNumberIcon.h"
#include "Page/Main/ContentView/MonitorMode/DetectIOColors.h"
#include "Page/Main/ContentView/SimulationMode/BitIconButton.h"
#include "Page/Main/ContentView/SimulationMode/CheckSimulationContainer.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageKey.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageLogic.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageNotifier.h"
#include "Page/Main/ContentView/SimulationMode/SimulationValueLogic.h"
#include "SettingItem/SettingNumeric.h"
#include "i18n/LocaleSettings.h"

namespace app {

IOSimulationContainer::IOSimulationContainer(Kind kind, const MonitorPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _kind(kind), _environment(environment) {
    const auto& texts = LocaleSettings::instance().currentTranslations().simulation().io();
    const bool input = _kind == Kind::input;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _container = new CheckSimulationContainer(input ? texts.input() : texts.output(),
                                              input ? SimulationPageKey::inputCheck() : SimulationPageKey::outputCheck(),
                                              this);
    layout->addWidget(_container);

    auto* strip = _strip = new QScrollArea(_container);
    strip->setFrameShape(QFrame::NoFrame);
    // It holds controls: Tab goes to them, and the area scrolls to the one with the keyboard;
    // the area itself is no Tab stop (it would show no mark of having the keyboard).
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setWidgetResizable(true);
    // The selector reaches through the viewport to the body and stops there, so the bit buttons
    // inside are not matched by it.
    strip->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _body = new QWidget(strip);
    _rows = new QVBoxLayout(_body);
    _rows->setContentsMargins(4, 0, 0, 0);
    _rows->setSpacing(0);
    // This row lives as long as the body; rebuildBits() empties and refills it, while auxiliary
    // rows are separate widgets that are deleted and created anew.
    _firstRow = new QHBoxLayout;
    _firstRow->setSpacing(0);
    _rows->addLayout(_firstRow);
    strip->setWidget(_body);
    _container->setBody(strip);

    // The service and the simulation state are used without a null test here and in refresh(), so
    // the environment must hold both.
    auto& service = *_environment.service;
    _subscriptions.push_back(_environment.simulation->listen([this] { refresh(); }));
    _subscriptions.push_back(service.informationNotifier().listen([this] { refresh(); }));
    refresh();
}

IOSimulationContainer::~IOSimulationContainer() = default;

// Finds ordinary and auxiliary buttons alike, and gives null for a bit that is not shown.
BitIconButton* IOSimulationContainer::bitButton(int bit) const {
    for (auto* button : _bits) {
        if (button->bit() == bit) return button;
    }
    return nullptr;
}

bool IOSimulationContainer::checked() const {
    const auto& state = *_environment.simulation;
    return _kind == Kind::input ? state.isInputSimulationChecked() : state.isOutputSimulationChecked();
}

int IOSimulationContainer::value() const {
    const auto& state = *_environment.simulation;
    return _kind == Kind::input ? state.inputValue() : state.outputValue();
}

void IOSimulationContainer::refresh() {
    auto& state = *_environment.simulation;
    const auto information = _environment.service->informationNotifier().value();
    const bool input = _kind == Kind::input;
    const int count = input ? information->maxInputs() : information->maxOutputs();

    if (count > 0) {
        // The state is captured by reference and must therefore outlive this widget's use of the
        // action.
        _container->setChangeAction([&state, input](bool value) {
            if (input) {
                state.setInputSimulationChecked(value);
            } else {
                state.setOutputSimulationChecked(value);
            }
        });
    } else {
        // Without bits there is nothing to simulate, so removing the action disables the check
        // box.
        _container->setChangeAction(nullptr);
    }

    std::vector<std::string> auxNames;
    if (!input) auxNames = SimulationPageLogic::simulatedAuxiliaryNames(*information);
    const int shown = input ? SimulationPageLogic::shownInputCount(count)
                            : SimulationPageLogic::shownOutputCount(count, static_cast<int>(auxNames.size()));
    // Each name needs a bit of its own, so names beyond the bit limit are dropped; the min keeps
    // resize() from adding empty ones.
    auxNames.resize(std::min<std::size_t>(auxNames.size(), SimulationPageLogic::maxSimulatedBits));
    // rebuildBits() creates _logic and _numeric, which are used below, so the first refresh has to
    // find a shape that differs from the initial one.
    if (shown != _shownCount || auxNames != _auxNames) rebuildBits(shown, auxNames);

    const bool on = checked();
    const int bits = value();
    _container->setChecked(on);
    _logic->enabled()->set(on);
    _numeric->refresh();
    for (auto* button : _bits) {
        const int b = button->bit();
        // Bits are numbered from 1, so bit 1 gives mask 1 and bit 5 gives mask 16.
        const int mask = 1 << (b - 1);
        // Reverses the numbering used in rebuildBits(): the highest bit is name 0, the one below
        // it name 1. A bit within _shownCount is an ordinary output even if this index would fit.
        const int auxIndex = SimulationPageLogic::maxSimulatedBits - b;
        const bool isAux = !input && b > _shownCount && auxIndex < static_cast<int>(_auxNames.size());
        QColor colour = DetectIOColors::off();
        if (isAux) {
            // Auxiliary outputs are read from their own value, at the same bit positions, and not
            // from the one the number field shows.
            if (on && (state.auxOutputValue() & mask) == mask) {
                colour = DetectIOColors::auxiliary(_auxNames[static_cast<std::size_t>(auxIndex)]);
            }
        } else if (on && (bits & mask) == mask) {
            colour = input ? DetectIOColors::active() : DetectIOColors::areaOutput(b, count);
        }
        button->icon()->setFillColor(colour);
        button->setEnabled(on);
    }
    if (count <= 0 && on) {
        // A section without bits cannot be simulated: its check is cleared after the frame.
        QTimer::singleShot(0, this, [this] { clearCheckWithoutBits(); });
    }
}

// Tests the bit count and the check again, since both may have changed after refresh() queued the
// call. If several calls are queued, those that find the check already cleared do nothing.
void IOSimulationContainer::clearCheckWithoutBits() {
    auto& state = *_environment.simulation;
    const auto information = _environment.service->informationNotifier().value();
    if (_kind == Kind::input) {
        if (information->maxInputs() <= 0 && state.isInputSimulationChecked()) state.setInputSimulationChecked(false);
    } else if (information->maxOutputs() <= 0 && state.isOutputSimulationChecked()) {
        state.setOutputSimulationChecked(false);
    }
}

void IOSimulationContainer::rebuildBits(int count, const std::vector<std::string>& auxNames) {
    _shownCount = count;
    _auxNames = auxNames;
    _maximum = SimulationPageLogic::maximumOf(count);
    // Buttons go before the auxiliary rows because some are children of those rows; deleting the
    // rows first would leave dangling pointers in _bits.
    for (auto* button : _bits) delete button;
    _bits.clear();
    for (auto* row : _auxRows) delete row;
    _auxRows.clear();
    // A deleted widget leaves its layout by itself, so the loop below has only leftovers such as
    // the stretch to remove.
    delete _numeric;
    _numeric = nullptr;
    while (QLayoutItem* item = _firstRow->takeAt(0)) delete item;

    auto& state = *_environment.simulation;
    const bool input = _kind == Kind::input;
    inputs::SettingNumericModel<inputs::SettingInt>::Fields fields;
    fields.isLabelVisible = false;
    fields.min = 0;
    fields.max = _maximum;
    fields.step = 1;
    fields.width = 48;
    auto model = std::make_shared<const inputs::SettingNumericModel<inputs::SettingInt>>(fields);
    // The number field works on the state through these two functions, so it and the bit buttons
    // share one value.
    _logic = std::make_shared<SimulationValueLogic>(
        model, [this] { return value(); },
        [&state, input](int v) {
            if (input) {
                state.setInputValue(v);
            } else {
                state.setOutputValue(v);
            }
        });
    _numeric = new inputs::SettingNumeric(_logic, model, _body);
    _numeric->setObjectName(input ? SimulationPageKey::inputValue() : SimulationPageKey::outputValue());
    _firstRow->addWidget(_numeric);

    // Each button's connection keeps its own copy of this function, so it may outlive the local
    // variable.
    auto press = [this, &state, input](int bit) {
        if (input) {
            SimulationPageLogic::toggleInputBit(state, bit);
        } else {
            SimulationPageLogic::toggleOutputBit(state, bit, _shownCount);
        }
    };
    // The highest bit comes first so that the row reads like a binary number: with four bits the
    // order is 4 3 2 1, and the value 5 lights bits 3 and 1.
    for (int b = count; b >= 1; --b) {
        auto* button = new BitIconButton(b, true, _body);
        button->setObjectName(input ? SimulationPageKey::inputBit(b) : SimulationPageKey::outputBit(b));
        connect(button, &QPushButton::clicked, this, [press, b] { press(b); });
        _firstRow->addWidget(button);
        _bits.push_back(button);
    }
    _firstRow->addStretch(1);

    // The names get the width of the number field plus all ordinary bits, 8 x 38 = 304 pixels for
    // eight bits, so the auxiliary buttons start just to the right of bit 1.
    const int boxWidth = _numeric->sizeHint().width() + count * BitIconButton::buttonSize;
    for (std::size_t e = 0; e < auxNames.size(); ++e) {
        auto* row = new QWidget(_body);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        auto* name = new QLabel(QString::fromStdString(auxNames[e]) + QStringLiteral(" : "), row);
        name->setFixedWidth(boxWidth);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The first name gets the highest bit and the next one the bit below; refresh() depends on
        // this order to find the name again.
        const int b = SimulationPageLogic::maxSimulatedBits - static_cast<int>(e);
        auto* button = new BitIconButton(b, false, row);
        button->setObjectName(SimulationPageKey::outputBit(b));
        connect(button, &QPushButton::clicked, this, [press, b] { press(b); });
        rowLayout->addWidget(name);
        rowLayout->addWidget(button);
        rowLayout->addStretch(1);
        _rows->addWidget(row);
        _auxRows.push_back(row);
        // Being in the same list, auxiliary buttons are coloured and enabled by refresh() along
        // with the ordinary ones.
        _bits.push_back(button);
    }
    fitStripHeight();
}

void IOSimulationContainer::fitStripHeight() {
    // The strip is as high as its rows, plus the scroll bar when the rows are wider
    // than the panel (16 bit buttons do not fit in 350 pixels).
    const QSize content = _body->sizeHint();
    int height = content.height();
    if (content.width() > maxStripWidth) {
        height += _strip->horizontalScrollBar()->sizeHint().height();
    }
    // The vertical scroll bar is switched off, so a lower strip would cut off rows without any
    // sign of it.
    _strip->setFixedHeight(height);
}

}  // namespace app
