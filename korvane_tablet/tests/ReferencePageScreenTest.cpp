#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <utility>

#include "Button/CustomIconButton.h"
#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/DataTable/TableHeader.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePage.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceSettingWidget.h"
#include "i18n/LocaleSettings.h"
#include "support/ReferenceModeFixture.h"

namespace app::test {
namespace {

struct ReferencePageScreen : ReferenceModeFixture {
    void configureSensor() override {
        ReferenceModeFixture::configureSensor();
        sensor.model().setInformation("max_outputs", "1", "3");
    }
    template <class T>
    T* find(QWidget& root, const QString& key) {
        return root.findChild<T*>(key);
    }
    static bool enabled(inputs::CustomIconButton* button) { return static_cast<bool>(button->options().onPressed); }
    static void spin() { settle(30); }
};

TEST_F(ReferencePageScreen, ButtonsFollowTheEditModeAndTheConnection) {
    page->updateEditLayer(0, layerWith(0, {2, 6, 10}));
    page->setCurrentVertex(6);
    ReferencePage screenPage(*page, nullptr, nullptr, nullptr, screen.get());
    screenPage.resize(1000, 700);
    screenPage.show();
    spin();
    auto* add = find<inputs::CustomIconButton>(screenPage, ReferencePageKeys::add());
    auto* remove = find<inputs::CustomIconButton>(screenPage, ReferencePageKeys::remove());
    auto* generate = find<QPushButton>(screenPage, ReferencePageKeys::generate());
    ASSERT_TRUE(add && remove && generate);
    EXPECT_TRUE(enabled(add));
    EXPECT_TRUE(enabled(remove));
    EXPECT_TRUE(generate->isEnabled());
    EXPECT_EQ(page->tableController().rowCount(), 3);
    EXPECT_EQ(page->tableController().tappedIndex(), (CellPosition{1, 0}));

    settle(250);  // taps closer than the double-tap window count as a double tap
    page->tableController().tap({2, 0});
    EXPECT_EQ(page->currentVertex(), 10);

    settle(250);
    page->tableController().tap({1, 1});
    page->tableController().tap({1, 1});  // double tap: an editor opens in the Y cell
    EXPECT_TRUE(page->tableLogic().isEditing());
    EXPECT_TRUE(history.isBlocked());
    page->tableLogic().onChangedVertexPosition(page->tableLogic().currentValue() + 200, 6, false, 0.0, false);
    page->tableLogic().onFocusChanged(false);
    page->_finishEditVertexPosition();
    EXPECT_FALSE(history.isBlocked());
    EXPECT_FALSE(page->tableController().doubleTappedIndex());

    page->setEditMode(ReferenceEditMode::line);
    settle(250);
    page->tableController().tap({1, 0});
    page->tableController().tap({1, 0});
    EXPECT_FALSE(page->tableLogic().isEditing());
    EXPECT_FALSE(enabled(add));
    EXPECT_FALSE(enabled(remove));
    EXPECT_FALSE(page->tableController().tappedIndex());

    page->setEditMode(ReferenceEditMode::point);
    add->options().onPressed();
    EXPECT_EQ(page->tableController().rowCount(), 4);

    QCoro::waitFor(service->disconnect());
    spin();
    EXPECT_FALSE(generate->isEnabled());
}

TEST_F(ReferencePageScreen, ParameterRowsWriteToThePageState) {
    ReferenceSettingWidget column(*page, screen.get());
    column.show();
    spin();
    auto* row = column.findChild<QWidget*>(QStringLiteral("referencePage.parameter.tolerance"));
    ASSERT_NE(row, nullptr);
    page->updateEditParameter("tolerance", 300);
    EXPECT_EQ(page->parameter(EditableObjectType::edit, "tolerance"), 300);
    EXPECT_TRUE(page->isEdited(GetReferenceParameterStateCommand("tolerance")));
}

// The vertex table's first column counts steps, in either language, under the theme's grey
// heading (not an error colour).
TEST_F(ReferencePageScreen, VertexTableHeadsItsColumnsWithStepOnGrey) {
    const AppLocale previous = LocaleSettings::instance().currentLocale();
    for (const auto& [locale, step] : {std::pair{AppLocale::en, "Step"}, std::pair{AppLocale::ja, "ステップ"}}) {
        LocaleSettings::instance().useLocale(locale);
        ReferencePage screenPage(*page, nullptr, nullptr, nullptr, screen.get());
        screenPage.resize(1000, 700);
        screenPage.show();
        spin();
        auto* table = find<DataTableWidget>(screenPage, ReferencePageKeys::table());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->header()->info().titles,
                  (QStringList{QString::fromUtf8(step), QStringLiteral("X[mm]"), QStringLiteral("Y[mm]")}));
        const QImage heading = table->header()->grab().toImage();
        EXPECT_EQ(heading.pixelColor(4, 4), QColor(0xE0, 0xE0, 0xE0));
    }
    LocaleSettings::instance().useLocale(previous);
}

// Writes PNGs of the page (English, Japanese) when KO_GRAB_DIR names a folder.
TEST_F(ReferencePageScreen, GrabPage) {
    const QString dir = qEnvironmentVariable("KO_GRAB_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "KO_GRAB_DIR not set";
    QDir().mkpath(dir);
    const AppLocale previous = LocaleSettings::instance().currentLocale();
    auto layer = layerWith(0, {2, 6, 10, 14});
    page->updateEditLayer(0, layer);
    page->setCurrentVertex(6);
    page->updateEditParameter("tolerance", 150);
    for (const AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        LocaleSettings::instance().useLocale(locale);
        plugin = PluginFactory::make("KRX-62TBN");
        auto* canvas = new QLabel(QStringLiteral("canvas"));
        canvas->setAlignment(Qt::AlignCenter);
        canvas->setStyleSheet(QStringLiteral("background: #FAFAFA;"));
        auto* preview = new QLabel(QStringLiteral("preview"));
        preview->setFixedWidth(220);
        ReferencePage screenPage(*page, nullptr, canvas, preview);
        screenPage.resize(1280, 720);
        screenPage.show();
        spin();
        EXPECT_TRUE(screenPage.grab().save(
            QStringLiteral("%1/reference-%2.png").arg(dir, locale == AppLocale::en ? "en" : "ja")));
    }
    LocaleSettings::instance().useLocale(previous);
}

}  // namespace
}  // namespace app::test
