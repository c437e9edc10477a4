/*
 * Asks the user for a sensor model and hands the picked name back through a coroutine. show()
 * reads the stored name, filters the family table through PluginFactory, settles the preselection
 * and only then builds the dialog. While the dialog is open, _choice follows the drop-down, and
 * the OK button sends it as a QVariant that show() turns back into a text. The stored preference
 * is only read here; nothing in this code writes the new choice to it.
 */
#include "Page/Model/ModelSelectDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Dialog/Extension/NavigatorExt.h"
#include "Dialog/LibraryStyle.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "SettingItem/DropdownBox.h"
#include "i18n/TranslationProvider.h"

namespace app {

const std::vector<std::pair<QString, QStringList>>& ModelSelectDialog::modelFamilies() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const std::vector<std::pair<QString, QStringList>> families{
        {QStringLiteral("KRX"), {QStringLiteral("KRX-62TBN"), QStringLiteral("KRX-62TBM")}},
        {QStringLiteral("VNT"),
         {QStringLiteral("VNT-91DF"), QStringLiteral("VNT-91DFN"), QStringLiteral("VNT-91DF-Y07"),
          QStringLiteral("VNT-91DFN-Y07")}},
        {QStringLiteral("ZEB"), {QStringLiteral("ZEB-46KOR-BMA"), QStringLiteral("ZEB-46KOR-BGA")}},
        {QStringLiteral("PLD"), {QStringLiteral("PLD-83WEN"), QStringLiteral("PLD-83WEP"), QStringLiteral("PLD-83WJN")}},
        {QStringLiteral("TWQ"),
         {QStringLiteral("TWQ-57HS-GK"), QStringLiteral("TWQ-57HSN-GK"), QStringLiteral("TWQ-57HVD-GK")}},
    };
    return families;
}

// Builds a whole plug-in per name just to see whether there is one, and drops it at once. With the
// present factory only the two KRX names pass, giving KRX-62TBN, KRX-62TBM; a name added to the
// table shows up here once PluginFactory knows it too.
QStringList ModelSelectDialog::supportedModelNames() {
    QStringList names;
    for (const auto& family : modelFamilies()) {
        for (const QString& name : family.second) {
            if (PluginFactory::make(name)) names.append(name);
        }
    }
    return names;
}

// The comparison is exact, unlike the one in PluginFactory: a stored "KRX62TBM" without its hyphen
// is not found and gives the first name. With no supported names the result is an empty text.
QString ModelSelectDialog::initialChoice(const QString& stored, const QStringList& supported) {
    if (!stored.isEmpty() && supported.contains(stored)) return stored;
    return supported.isEmpty() ? QString() : supported.first();
}

ModelSelectDialog::ModelSelectDialog(QWidget* context, const QStringList& names, const QString& initial)
    : RouteDialog(context), _choice(initial) {
    setObjectName(dialogKey());
    const Translations& texts = TranslationProvider::of(context).translations();
    const QString title = texts.dialog().modelSelect().title();
    setWindowTitle(title);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(16);

    auto* titleLabel = new QLabel(title, this);
    QFont font = titleLabel->font();
    font.setPixelSize(18);
    titleLabel->setFont(font);
    titleLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(titleLabel);

    _models = new inputs::DropdownBox(this);
    _models->setObjectName(modelsKey());
    _models->addItems(names);
    // Runs before the signal is connected, so neither filling the box nor this call can overwrite
    // _choice. A name that is not in the list gives index -1, which selects nothing while _choice
    // keeps the initial name.
    _models->setCurrentIndex(static_cast<int>(names.indexOf(initial)));
    _models->setMinimumWidth(220);
    column->addWidget(_models, 0, Qt::AlignHCenter);
    // A pick of nothing keeps the current choice.
    connect(_models, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) _choice = _models->itemText(index);
    });

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    _ok = new QPushButton(texts.dialog().response().ok(), this);
    _ok->setObjectName(okKey());
    _cancel = new QPushButton(texts.dialog().response().cancel(), this);
    _cancel->setObjectName(cancelKey());
    for (QPushButton* button : {_ok, _cancel}) {
        button->setStyleSheet(inputs::LibraryStyle::textButtonSheet());
        // An auto-default button takes over the default role when it gets the focus; with that
        // off, the role stays with OK.
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    // Return in the drop-down answers OK, as in any dialog with a choice; a button that has the
    // keyboard answers Return itself.
    _ok->setDefault(true);
    column->addLayout(actions);

    // _choice is read at the moment of the click, so the latest pick is sent.
    connect(_ok, &QPushButton::clicked, this, [this] { inputs::NavigatorExt::safetyPop(this, QVariant(_choice)); });
    connect(_cancel, &QPushButton::clicked, this, [this] { inputs::NavigatorExt::safetyPop(this, std::nullopt); });
}

QCoro::Task<std::optional<QString>> ModelSelectDialog::show(QWidget* context, LocalDatabaseProvider& preferences) {
    // The screen can be destroyed while the preference is being read; the QPointer then turns
    // null, whereas the raw pointer would dangle.
    QPointer<QWidget> screen(context);
    const QString stored = co_await preferences.selectedSensorModel().getValue();
    // The raw pointer is only compared with null here, never followed. A context that was null
    // from the start passes this test; one that has vanished since ends the call without a dialog.
    if (context && !screen) co_return std::nullopt;
    const QStringList names = supportedModelNames();
    auto* dialog = new ModelSelectDialog(screen, names, initialChoice(stored, names));
    const std::optional<QVariant> result = co_await RouteDialog::run(dialog);
    // Cancel arrives as an empty optional; a result that is not a text counts as no choice as
    // well.
    if (!result || result->typeId() != QMetaType::QString) co_return std::nullopt;
    co_return result->toString();
}

}  // namespace app
