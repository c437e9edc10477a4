// The menu strip used by keys, the keys typed through the window system to the window that a
// window manager made active (KO_UNDER_WINDOW_MANAGER): F10 and Alt with a title's letter open
// the menus, arrows move, Return chooses, Escape steps back, and the keyboard goes back to the
// control that had it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

#include "Common/Signal.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "i18n/LocaleSettings.h"
#include "WindowSystemInput.h"

using namespace app;

namespace {

constexpr int kWaitMs = 60000;

// The strip over a column with a text field and a button that has a context menu; every
// operation records its name.
struct KeysWindow {
    ToolOperationState state;
    qor::Signal<> changed;
    std::vector<std::string> calls;
    ToolOperationContext context;
    QWidget window;
    MenuBarWidget* bar = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
    int contextMenus = 0;

    explicit KeysWindow(bool connected, ViewMode mode = ViewMode::areaEditor) {
        state.viewMode = mode;
        state.connected = connected;
        context.state = [this] { return state; };
        context.listen = [this](std::function<void()> listener) { return changed.listen(std::move(listener)); };
        ToolOperationTargets& t = context.targets;
        t.clearHeldKeys = [] {};
        for (auto [target, name] : std::initializer_list<std::pair<ToolOperation*, const char*>>{
                 {&t.createNew, "createNew"}, {&t.open, "open"}, {&t.save, "save"}, {&t.saveAs, "saveAs"},
                 {&t.showUsersManual, "manual"}, {&t.areaUndo, "areaUndo"}, {&t.areaCopy, "areaCopy"},
                 {&t.switchDistanceDisplay, "distance"}, {&t.connectToSensor, "connect"},
                 {&t.disconnectSensor, "disconnect"}, {&t.showSensorInfo, "information"},
                 {&t.rebootSensor, "reboot"}, {&t.readAllSetting, "readAll"}, {&t.writeAllSetting, "writeAll"}}) {
            *target = [this, n = std::string(name)]() -> QCoro::Task<> {
                calls.push_back(n);
                co_return;
            };
        }
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        bar = new MenuBarWidget(context, &window, &window);
        column->addWidget(bar);
        field = new QLineEdit(&window);
        field->setObjectName("field");
        column->addWidget(field);
        button = new QPushButton(QStringLiteral("Output 1"), &window);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(button, &QWidget::customContextMenuRequested, [this] { ++contextMenus; });
        column->addWidget(button);
        column->addStretch(1);
        window.resize(640, 360);
        window.show();
        window.activateWindow();
    }

    QMenu* popup() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    bool marked(MenuBarWidget::Menu menu) const { return bar->keyboardTitle() == menu && bar->hasFocus(); }
};

// Keys through the window system, to the window that has the keyboard.
void typeKeys(const QStringList& keys) { ASSERT_TRUE(ko_test::pressKeys(keys)) << keys.join(' ').toStdString(); }

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWaitMs); }

class MenuBarKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under a window manager";
    }

    // The window active, the field holding the keyboard.
    static void ready(KeysWindow& w) {
        ASSERT_TRUE(waitFor([&] { return w.window.isActiveWindow(); })) << "the window never became active";
        w.field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitFor([&] { return w.field->hasFocus(); }));
    }

    // Presses Down in the open popup until the item of that key is the chosen one.
    static void chooseItem(KeysWindow& w, const QString& key) {
        for (int step = 0; step < 12; ++step) {
            QMenu* popup = w.popup();
            ASSERT_NE(popup, nullptr) << "no menu open on the way to " << key.toStdString();
            if (popup->activeAction() && popup->activeAction()->objectName() == key) return;
            QAction* before = popup->activeAction();
            typeKeys({QStringLiteral("Down")});
            ASSERT_TRUE(waitFor([&] { return w.popup() && w.popup()->activeAction() != before; }));
        }
        FAIL() << "Down never reached " << key.toStdString();
    }
};

// Every item, those without a shortcut among them, is reached and run by keys from the field,
// and the keyboard is back in the field afterwards, the strip unmarked.
TEST_F(MenuBarKeysTest, EveryMenuIsReachedAndRunByKeys) {
    struct Case {
        const char* name;
        ViewMode mode;
        QStringList open;            // the keys that open the menu
        MenuBarWidget::Menu menu;    // the menu they open
        QString item;
        std::string call;
    };
    const std::vector<Case> cases = {
        {"F10, Right to Communication, Down", ViewMode::options, {"F10", "Right", "Right", "Right", "Down"},
         MenuBarWidget::Menu::communication, "menuBar.connection.reboot", "reboot"},
        {"Alt+C", ViewMode::areaEditor, {"alt+c"}, MenuBarWidget::Menu::communication, "menuBar.connection.writeAll",
         "writeAll"},
        {"Alt+H", ViewMode::areaEditor, {"alt+h"}, MenuBarWidget::Menu::help, "menuBar.help.manual", "manual"},
        {"F10, Left to Help, Return", ViewMode::monitor, {"F10", "Left", "Return"}, MenuBarWidget::Menu::help,
         "menuBar.help.manual", "manual"},
        {"Alt+F", ViewMode::areaEditor, {"alt+f"}, MenuBarWidget::Menu::file, "menuBar.file.saveAs", "saveAs"},
        {"F10, then the letter V", ViewMode::monitor, {"F10", "v"}, MenuBarWidget::Menu::view, "menuBar.view.distance",
         "distance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeysWindow w(true, c.mode);
        ASSERT_NO_FATAL_FAILURE(ready(w));
        ASSERT_NO_FATAL_FAILURE(typeKeys(c.open));
        ASSERT_TRUE(waitFor([&] { return w.popup() != nullptr; })) << "no menu opened";
        EXPECT_EQ(w.popup()->objectName(), MenuBarWidget::menuKey(c.menu) + ".popup");
        EXPECT_EQ(w.bar->keyboardTitle(), c.menu);
        ASSERT_NO_FATAL_FAILURE(chooseItem(w, c.item));
        ASSERT_NO_FATAL_FAILURE(typeKeys({"Return"}));
        ASSERT_TRUE(waitFor([&] { return !w.calls.empty(); })) << "the item did not run";
        EXPECT_EQ(w.calls, std::vector<std::string>{c.call});
        EXPECT_TRUE(waitFor([&] { return w.field->hasFocus(); })) << "the keyboard is not back in the field";
        EXPECT_EQ(w.popup(), nullptr);
        EXPECT_FALSE(w.bar->keyboardTitle().has_value());
    }
}

// Each title shows the letter that opens it with Alt, marked in its own text (underlined on
// screen; after the title in Japanese, as "(F)"), and Alt with that letter opens that menu in
// either language.
TEST_F(MenuBarKeysTest, TheTitlesShowTheLettersThatOpenThem) {
    struct Case {
        AppLocale locale;
        MenuBarWidget::Menu menu;
        QString title;
        QString keys;
    };
    const std::vector<Case> cases = {
        {AppLocale::en, MenuBarWidget::Menu::file, QStringLiteral("&File"), QStringLiteral("alt+f")},
        {AppLocale::en, MenuBarWidget::Menu::communication, QStringLiteral("&Communication"), QStringLiteral("alt+c")},
        {AppLocale::ja, MenuBarWidget::Menu::file, QStringLiteral("ファイル(&F)"), QStringLiteral("alt+f")},
        {AppLocale::ja, MenuBarWidget::Menu::view, QStringLiteral("表示(&V)"), QStringLiteral("alt+v")},
        {AppLocale::ja, MenuBarWidget::Menu::help, QStringLiteral("ヘルプ(&H)"), QStringLiteral("alt+h")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        LocaleSettings::instance().useLocale(c.locale);
        KeysWindow w(false);
        ASSERT_NO_FATAL_FAILURE(ready(w));
        EXPECT_EQ(w.bar->titleButton(c.menu)->text(), c.title);
        ASSERT_NO_FATAL_FAILURE(typeKeys({c.keys}));
        ASSERT_TRUE(waitFor([&] { return w.popup() != nullptr; })) << "no menu opened";
        EXPECT_EQ(w.popup()->objectName(), MenuBarWidget::menuKey(c.menu) + ".popup");
        typeKeys({"Escape"});
        ASSERT_TRUE(waitFor([&] { return !w.popup(); }));
        typeKeys({"Escape"});
        ASSERT_TRUE(waitFor([&] { return w.field->hasFocus(); }));
    }
    LocaleSettings::instance().useLocale(AppLocale::en);
}

// Left and Right from an open menu open its neighbours; Escape closes the menu back to its
// marked title, a second Escape leaves the strip; F10 leaves it as well. Nothing runs.
TEST_F(MenuBarKeysTest, ArrowsMoveBetweenMenusAndEscapeStepsBack) {
    KeysWindow w(false);
    ASSERT_NO_FATAL_FAILURE(ready(w));
    const auto open = [&](MenuBarWidget::Menu menu) {
        return waitFor([&] { return w.popup() && w.popup()->objectName() == MenuBarWidget::menuKey(menu) + ".popup"; });
    };
    typeKeys({"alt+e"});
    ASSERT_TRUE(open(MenuBarWidget::Menu::edit));
    typeKeys({"Right"});
    ASSERT_TRUE(open(MenuBarWidget::Menu::view));
    EXPECT_EQ(w.bar->keyboardTitle(), MenuBarWidget::Menu::view);
    typeKeys({"Left"});
    ASSERT_TRUE(open(MenuBarWidget::Menu::edit));
    typeKeys({"Left"});
    ASSERT_TRUE(open(MenuBarWidget::Menu::file));
    typeKeys({"Left"});
    ASSERT_TRUE(open(MenuBarWidget::Menu::help)) << "Left from the first menu wraps to the last";

    typeKeys({"Escape"});
    ASSERT_TRUE(waitFor([&] { return !w.popup() && w.marked(MenuBarWidget::Menu::help); }))
        << "Escape did not close the menu back to its title";
    EXPECT_TRUE(w.bar->titleButton(MenuBarWidget::Menu::help)->property("keyboardMark").toBool());
    typeKeys({"Escape"});
    ASSERT_TRUE(waitFor([&] { return w.field->hasFocus(); })) << "the second Escape left the keyboard elsewhere";
    EXPECT_FALSE(w.bar->keyboardTitle().has_value());
    EXPECT_FALSE(w.bar->titleButton(MenuBarWidget::Menu::help)->property("keyboardMark").toBool());

    typeKeys({"F10"});
    ASSERT_TRUE(waitFor([&] { return w.marked(MenuBarWidget::Menu::file); }));
    typeKeys({"Right"});
    ASSERT_TRUE(waitFor([&] { return w.marked(MenuBarWidget::Menu::edit); }));
    typeKeys({"F10"});
    ASSERT_TRUE(waitFor([&] { return w.field->hasFocus(); }));
    EXPECT_FALSE(w.bar->keyboardTitle().has_value());
    EXPECT_TRUE(w.calls.empty());
}

// With no control holding the keyboard (a new project), it is held by the page's node, not
// by the strip: no title waits unmarked for keys. An item chosen from there leaves the
// keyboard with the node again.
TEST_F(MenuBarKeysTest, WithNoControlFocusedTheStripIsNotLeftHoldingTheKeyboard) {
    KeysWindow w(false);
    ASSERT_NO_FATAL_FAILURE(ready(w));
    w.field->clearFocus();
    ASSERT_TRUE(waitFor([&] {
        QWidget* focused = QApplication::focusWidget();
        return focused && focused->objectName() == QStringLiteral("menuBar.focusNode");
    })) << "the keyboard went to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    typeKeys({"alt+f"});
    ASSERT_TRUE(waitFor([&] { return w.popup() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(chooseItem(w, "menuBar.file.createNew"));
    typeKeys({"Return"});
    ASSERT_TRUE(waitFor([&] { return !w.calls.empty(); }));
    EXPECT_EQ(w.calls, std::vector<std::string>{"createNew"});
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() && !w.bar->hasFocus(); }));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("menuBar.focusNode"));
    EXPECT_FALSE(w.bar->keyboardTitle().has_value());
    // The shortcuts answer from there.
    typeKeys({"ctrl+s"});
    ASSERT_TRUE(waitFor([&] { return w.calls.size() == 2; }));
    EXPECT_EQ(w.calls.back(), "save");
}

// Shift+F10 opens the context menu of the control that has the keyboard; on the field, whose
// own menu it is, it does not open a menu of the strip.
TEST_F(MenuBarKeysTest, ShiftF10OpensTheContextMenuOfTheFocusedControl) {
    KeysWindow w(false);
    ASSERT_NO_FATAL_FAILURE(ready(w));
    w.button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return w.button->hasFocus(); }));
    typeKeys({"shift+F10"});
    ASSERT_TRUE(waitFor([&] { return w.contextMenus == 1; })) << "no context menu asked for";
    EXPECT_FALSE(w.bar->keyboardTitle().has_value());
    EXPECT_TRUE(w.calls.empty());
}

}  // namespace
