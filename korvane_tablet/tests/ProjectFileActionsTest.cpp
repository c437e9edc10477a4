// Project file actions against real files in a temporary folder, chosen, read and
// written through the host channels.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QWidget>

#include "File/Plom/GetPlom.h"
#include "Hardware/HardwareAccessor.h"
#include "Messenger.h"
#include "Page/Actions/FileActionLogic.h"
#include "Page/Model/PluginFactory.h"
#include "Page/ProjectFileHandler/IProjectFileTarget.h"
#include "Page/ProjectFileHandler/PlomExtractor.h"
#include "Page/ProjectFileHandler/PlomNotifier.h"
#include "Page/ProjectFileHandler/PlomWriter.h"
#include "i18n/LocaleSettings.h"
#include "support/DialogAnswers.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

// The shell as plain values: what the pages hold and what was applied to them.
class FakeProject : public IProjectFileTarget {
public:
    bool isConnected() const override { return connectedModel.has_value(); }
    std::string connectedModelName() const override { return connectedModel.value_or(""); }
    std::optional<std::string> selectedModelName() const override { return selectedModel; }
    void setEditDiscardFlag(bool raised) override { discardFlag = raised; }
    void clearLatestScan() override {}
    QStringList editedPageNames() const override { return edited; }
    QStringList incompatiblePageNames() const override { return incompatible; }
    void clearIncompatibleFlags() override { incompatible.clear(); }
    // Appends on every call, so the length of `installs` tells a test whether a later open or
    // import installed a plugin again, even when the model name stays the same.
    void installPlugin(const SensorModelBase& plugin) override {
        selectedModel = plugin.information().modelName();
        installs.push_back(*selectedModel);
    }
    // Stands in for the pages taking a file's sections. Nothing is awaited, so the body runs to
    // its end without suspending and `contents` is read only while the caller's reference is
    // valid.
    QCoro::Task<> applyContents(qor::PlomContents& contents, const SensorModelBase& plugin, QPointer<QWidget>) override {
        // Without a connection the discard flag has to be up before the contents arrive. The tests
        // check afterwards that it is down again, so together they pin the order raise, apply,
        // lower.
        EXPECT_TRUE(discardFlag || isConnected());
        appliedModel = plugin.information().modelName();
        const auto* settings = contents.settingRecords();
        // A section the file lacks gives a null pointer, which is stored as an empty list.
        // Assigning in both cases wipes what an earlier file left, so a carried-over section would
        // show up in the tests.
        appliedSettings = settings ? *settings : std::vector<std::string>{};
        const auto* reference = contents.referenceAreaRecords();
        appliedReference = reference ? *reference : std::vector<std::string>{};
        // Set during the apply and not before it, so the pages a test put in `newlyIncompatible`
        // appear only as a result of loading the file.
        incompatible = newlyIncompatible;
        co_return;
    }
    void resetToNew(const SensorModelBase& plugin) override { appliedModel = plugin.information().modelName(); }
    std::string projectText() const override { return text; }
    void adoptSavedValues() override { ++adoptions; }

    std::optional<std::string> connectedModel;
    std::optional<std::string> selectedModel;
    bool discardFlag = false;
    QStringList edited;
    QStringList incompatible;
    // Preset by a test and copied into `incompatible` by the next `applyContents`. It is not
    // cleared there, so every later apply reports the same pages again.
    QStringList newlyIncompatible;
    std::vector<std::string> installs;
    std::string appliedModel;
    std::vector<std::string> appliedSettings;
    std::vector<std::string> appliedReference;
    std::string text = "[Information]\nSensor_model=KRX-62TBN\n";
    int adoptions = 0;
};

// A settings block that serialises fixed lines.
class Lines : public qor::ISerializable {
public:
    explicit Lines(std::string text) : _text(std::move(text)) {}
    std::string serialize(std::string_view) const override { return _text; }

private:
    std::string _text;
};

// Builds a complete project text with the production serialiser, so its checksum fits the
// contents. A null `reference` leaves the reference section out entirely, which differs from
// passing an empty string.
QString projectFor(const std::string& model, const std::string& settings, const std::string* reference = nullptr) {
    std::vector<qor::InformationRecord> records;
    if (auto plugin = PluginFactory::make(std::string_view(model))) {
        records = plugin->information().records();
    } else {
        // A model the factory doesn't know has no records of its own, so those of KRX-62TBN are
        // borrowed and only the product name is replaced. For "ZZ-1" this gives a well-formed file
        // whose one oddity is its model.
        records = PluginFactory::make(std::string_view("KRX-62TBN"))->information().records();
        for (auto& record : records) {
            if (record.key == "product_name") record.value = model;
        }
    }
    const qor::VntInformation information(records);
    const Lines settingLines(settings);
    const Lines referenceLines(reference ? *reference : "");
    // The sections hold pointers to the two local blocks, so these must stay alive until
    // `contents` has returned the text.
    qor::GetPlom::Sections sections{{qor::PlomTags::settings, &settingLines}};
    if (reference) sections.emplace_back(qor::PlomTags::referenceArea, &referenceLines);
    return QString::fromStdString(qor::GetPlom::contents("Korvane Ostrel", "1.0", "1", false, information, sections));
}

// Runs the real extractor, writer, notifier and action logic over a fake project and a temporary
// folder. GoogleTest builds a new fixture for each test, so paths, installs and files don't carry
// over.
class ProjectFileActionsTest : public testing::Test {
protected:
    ProjectFileActionsTest() {
        // The expected messages and dialog titles are the English ones, and the locale sits in a
        // shared instance that another test may have changed.
        LocaleSettings::instance().useLocale(AppLocale::en);
        screen.resize(400, 300);
        screen.show();
    }

    // Called from the initialiser of `actions`. The services are plain addresses of fixture
    // members, so those members must be declared before `actions` to outlive it.
    FileActionLogic::Services projectServices() {
        FileActionLogic::Services services;
        services.plomNotifier = &notifier;
        services.extractor = &extractor;
        services.writer = &writer;
        services.project = &project;
        return services;
    }

    QString writeFile(const QString& name, const QString& text) {
        // A failed write is reported with EXPECT because the ASSERT macros return without a value
        // and can't be used in a function that returns the path.
        EXPECT_TRUE(QCoro::waitFor(hardware.write(host.path(name), text)));
        return host.path(name);
    }
    // Opens (or imports) the file and answers the dialogs it shows with their first button.
    std::vector<ShownDialog> read(const QString& path, bool isImport = false) {
        host.dialogAnswer = path;
        auto task = isImport ? actions.import(&screen) : actions.open(&screen);
        std::vector<ShownDialog> shown;
        // The action waits on its dialogs, so they have to be answered while it is still running;
        // waiting for the task first would never get past one. No dialog at all is a valid outcome
        // and returns an empty list.
        while (!task.isReady()) {
            if (auto dialog = answerDialog(0, 200)) shown.push_back(*dialog);
        }
        QCoro::waitFor(task);
        return shown;
    }

    // Declaration order matters from here down: the messenger is handed to the host and the
    // hardware accessor, which serve the extractor and writer, which serve the actions.
    // Destruction runs the other way round.
    engine::Messenger messenger;
    TempFolderHost host{messenger};
    HardwareAccessor hardware{&messenger};
    QWidget screen;
    FakeProject project;
    PlomNotifier notifier;
    PlomExtractor extractor{hardware, project, &screen};
    PlomWriter writer{Writer(hardware), notifier, project};
    FileActionLogic actions{projectServices()};
};

}  // namespace

TEST_F(ProjectFileActionsTest, OpeningOfflineInstallsTheFilesModelAndAppliesItsSections) {
    const std::string reference = "ref_param=3\n";
    const QString first = writeFile("a.plom", projectFor("KRX-62TBN", "meas_mode=1\n", &reference));
    EXPECT_TRUE(read(first).empty());
    EXPECT_EQ(notifier.plomFilePath(), first);
    EXPECT_EQ(notifier.plomFileName(), "a.plom");
    EXPECT_EQ(project.installs, std::vector<std::string>{"KRX-62TBN"});
    // The text "meas_mode=1\n" arrives as two records, the line itself and an empty one after it.
    EXPECT_EQ(project.appliedSettings, (std::vector<std::string>{"meas_mode=1", ""}));
    EXPECT_FALSE(project.appliedReference.empty());
    // The apply checked that the flag was up, so finding it down here shows it was lowered once
    // the open had finished.
    EXPECT_FALSE(project.discardFlag);
    EXPECT_EQ(host.dialogTitles.back(), "Open Project");

    // A second file without a reference area brings none of the first.
    const QString second = writeFile("b.plom", projectFor("KRX-62TBN", "meas_mode=2\n"));
    EXPECT_TRUE(read(second).empty());
    EXPECT_EQ(project.appliedSettings, (std::vector<std::string>{"meas_mode=2", ""}));
    EXPECT_TRUE(project.appliedReference.empty());
    EXPECT_EQ(notifier.plomFilePath(), second);
}

TEST_F(ProjectFileActionsTest, ABadFileShowsItsMessageAndLeavesTheProjectAsItWas) {
    const QString good = writeFile("good.plom", projectFor("KRX-62TBN", "meas_mode=1\n"));
    // Loads a valid project first, so that each failure below has a path and settings it could
    // wrongly overwrite.
    read(good);
    const std::vector<std::string> applied = project.appliedSettings;
    QString tampered = projectFor("KRX-62TBN", "meas_mode=1\n");
    // The edit comes after the checksum was made and keeps the length and layout, so the file
    // still reads as a project and is refused for its checksum alone.
    tampered.replace("meas_mode=1", "meas_mode=7");

    // `key` is the message key the dialog is expected to carry, empty where it has none. Content
    // that is no project at all has one, while the refusals of a readable project do not.
    const struct {
        const char* name;
        QString text;
        bool connectedToOther;
        QString message;
        QString key;
    } cases[] = {
        {"not-a-project.plom", "hello\nworld\n", false, "Failed to read project.", "LogExtractorInvalidContent"},
        {"empty.plom", "", false, "Failed to read project.", "LogExtractorInvalidContent"},
        {"tampered.plom", tampered, false, "This project file is invalid.", ""},
        {"unknown.plom", projectFor("ZZ-1", "meas_mode=1\n"), false,
         "The project file is not supported in this app.\nThe project file is for ZZ-1.", ""},
        {"other.plom", projectFor("KRX-62TBM", "meas_mode=1\n"), true,
         "The opened project is for a different sensor.\nThe connected sensor: KRX-62TBN\nThe file sensor: KRX-62TBM",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so a connection doesn't leak into the next one. A model mismatch
        // needs a connected sensor, since offline the file's model is installed instead.
        project.connectedModel = c.connectedToOther ? std::optional<std::string>("KRX-62TBN") : std::nullopt;
        const std::vector<ShownDialog> shown = read(writeFile(c.name, c.text));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].lines, QStringList{c.message});
        EXPECT_EQ(shown[0].key, c.key);
        EXPECT_EQ(notifier.plomFilePath(), good);  // a later Save writes the file that was loaded
        EXPECT_EQ(project.appliedSettings, applied);
        // Holds for every way of failing: an open that stops early must not leave the flag raised
        // for whatever comes next.
        EXPECT_FALSE(project.discardFlag);
    }
    // A file that does not exist (any more).
    host.dialogAnswer = host.path("gone.plom");
    const std::vector<ShownDialog> shown = read(host.path("gone.plom"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lines, QStringList{"The file does not exist."});
    EXPECT_EQ(notifier.plomFilePath(), good);
}

TEST_F(ProjectFileActionsTest, ImportKeepsTheSelectedModelAndTheProjectPath) {
    const QString current = writeFile("current.plom", projectFor("KRX-62TBN", "meas_mode=1\n"));
    read(current);
    const QString other = writeFile("other.plom", projectFor("KRX-62TBM", "meas_mode=3\n"));
    // Set after the first open so that only the import reports an incompatible page; otherwise the
    // warning would already have appeared there.
    project.newlyIncompatible = {"Sensor Parameters"};
    const std::vector<ShownDialog> shown = read(other, true);
    EXPECT_EQ(project.appliedModel, "KRX-62TBN");
    // The one install is from opening current.plom. A second entry would mean the import had
    // switched to the file's KRX-62TBM.
    EXPECT_EQ(project.installs.size(), 1u);
    EXPECT_EQ(project.appliedSettings, (std::vector<std::string>{"meas_mode=3", ""}));
    EXPECT_EQ(notifier.plomFilePath(), current);
    EXPECT_FALSE(notifier.isImport());
    EXPECT_EQ(host.dialogTitles.back(), "Import Project");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lines,
              (QStringList{"Some settings are not compatible, please check the following settings.", "- Sensor Parameters"}));
}

TEST_F(ProjectFileActionsTest, EditsAreConfirmedBeforeAnOpenAndANoKeepsEverything) {
    const QString file = writeFile("a.plom", projectFor("KRX-62TBN", "meas_mode=1\n"));
    project.edited = {"Area Editor", "Sensor Parameters"};
    host.dialogAnswer = file;
    auto task = actions.open(&screen);
    // `read` would press the first button and accept the discard, so this test drives the task
    // itself and presses the second.
    const auto confirm = answerDialog(1);  // No
    QCoro::waitFor(task);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->lines, (QStringList{"Following settings are changed.",
                                           "Do you want to discard the edit and load the settings?", "- Area Editor",
                                           "- Sensor Parameters"}));
    // No chooser title was recorded, so the question comes before the file dialog and a No ends
    // the action there.
    EXPECT_TRUE(host.dialogTitles.isEmpty());
    EXPECT_TRUE(project.appliedSettings.empty());
    EXPECT_EQ(notifier.plomFilePath(), "");
}

TEST_F(ProjectFileActionsTest, SaveWithoutAPathSavesAsAndSaveWritesThatFileAgain) {
    host.dialogAnswer.reset();  // the save dialog is cancelled
    // Waits without answering any dialog, which works because a cancelled chooser ends the save
    // without a message.
    QCoro::waitFor(actions.save(&screen));
    EXPECT_EQ(host.writeCalls, 0);
    EXPECT_EQ(notifier.plomFilePath(), "");

    host.dialogAnswer = host.path("b.plom");
    auto saving = actions.save(&screen);
    const auto saved = answerDialog();
    QCoro::waitFor(saving);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lines, QStringList{"Project is saved successfully."});
    EXPECT_EQ(notifier.plomFilePath(), host.path("b.plom"));
    EXPECT_EQ(notifier.plomFileName(), "b.plom");
    EXPECT_EQ(host.contents(host.path("b.plom")), QByteArray::fromStdString(project.text));
    // Exactly one adoption: the cancelled save above must not mark the values as saved, the
    // successful one must.
    EXPECT_EQ(project.adoptions, 1);

    project.text += "more\n";
    // A trap: if the second save asked for a path again, the text would go to never.plom and
    // b.plom would keep its old bytes.
    host.dialogAnswer = host.path("never.plom");
    auto again = actions.save(&screen);
    answerDialog();
    QCoro::waitFor(again);
    EXPECT_EQ(host.contents(host.path("b.plom")), QByteArray::fromStdString(project.text));

    host.diskLimitBytes = 0;  // a write that fails keeps the path
    // The chooser still answers never.plom, so the failed target differs from b.plom and the path
    // check below can tell whether the notifier moved.
    auto failing = actions.saveAs(&screen);
    const auto failed = answerDialog();
    EXPECT_FALSE(QCoro::waitFor(failing));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->lines, QStringList{"Failed to save project."});
    EXPECT_EQ(notifier.plomFilePath(), host.path("b.plom"));
}

TEST(PlomNotifier, TakesOnlyProjectPaths) {
    PlomNotifier notifier;
    int told = 0;
    const auto subscription = notifier.listen([&] { ++told; });
    notifier.setPlomFilePath("C:\\a\\b.plom");
    EXPECT_EQ(notifier.plomFileName(), "b.plom");
    notifier.setPlomFilePath("C:\\a\\b.txt");
    // The extension is matched with its case, so .PLOM is ignored just like .txt.
    notifier.setPlomFilePath("C:\\a\\b.PLOM");
    EXPECT_EQ(notifier.plomFilePath(), "C:\\a\\b.plom");
    notifier.clearPath();
    EXPECT_EQ(notifier.plomFileName(), "");
    // One call for the accepted path and one for clearing it; the two rejected paths notify
    // nobody.
    EXPECT_EQ(told, 2);
}
