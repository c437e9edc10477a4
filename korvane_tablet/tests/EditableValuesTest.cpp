/*
 * Checks the pairs of edited and original values that the editor's fields are built on, and how a
 * page's defaults are reached through its two interfaces. Small subclasses over int, a text struct
 * and a layer record make the abstract value classes usable here. The tests set one side or both
 * and read back the edited, dirty, error and status answers. The layer tests compare region
 * pointers as well as contents, because equal records may still share a region, and a shared
 * region would let a change on one side reach the other.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Page/Main/ContentView/Editable/AbstractEditableValue.h"
#include "Page/Main/ContentView/Editable/AssignCloneMixin.h"
#include "Page/Main/ContentView/Editable/IEditorPageNotifier.h"
#include "VntLib/Data/Area/LayerRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

using namespace app;

namespace {

// A value compared by content whose copies are distinct objects.
struct Text {
    std::string text;
    bool operator==(const Text& other) const { return text == other.text; }
};

class IntValue : public AbstractEditableValue<int> {
public:
    explicit IntValue(int def) : AbstractEditableValue<int>(def) {}
};

class TextObject : public AbstractEditableObject<Text> {};

class LayerValue : public AssignCloneMixin<qor::LayerRecord> {};

// The first three members after the name are the input, the last three the expected answers. An
// empty optional stands for a side that was not set.
struct EditedCase {
    const char* name;
    std::optional<int> edit;
    std::optional<int> original;
    bool error;
    bool edited;
    bool dirty;
    EditStatus status;
};

class EditedRule : public ::testing::TestWithParam<EditedCase> {};

TEST_P(EditedRule, EditedDirtyAndStatus) {
    const EditedCase& c = GetParam();
    // The default 0 occurs in no row of the table, so it cannot be mistaken for an edit or an
    // original.
    IntValue v(0);
    v.setEdit(c.edit);
    v.setOriginal(c.original);
    v.setIsError(c.error);
    EXPECT_EQ(v.isEdited(), c.edited);
    EXPECT_EQ(v.getIsEdited(), c.edited);
    EXPECT_EQ(v.isDirty(), c.dirty);
    EXPECT_EQ(v.isError(), c.error);
    EXPECT_EQ(v.status(), c.status);
}

// Edited needs both sides present and different, so a lone 2 or a lone 1 is not edited. Dirty is
// edited or in error: 2 without an original is clean until the error flag is set. The status
// reports the error first, so 2 against 1 with an error gives error and not edited, although
// isEdited stays true.
INSTANTIATE_TEST_SUITE_P(
    Table, EditedRule,
    ::testing::Values(EditedCase{"both equal", 1, 1, false, false, false, EditStatus::normal},
                      EditedCase{"differ", 2, 1, false, true, true, EditStatus::edited},
                      EditedCase{"no original", 2, std::nullopt, false, false, false, EditStatus::normal},
                      EditedCase{"no original, error", 2, std::nullopt, true, false, true, EditStatus::error},
                      EditedCase{"no edit", std::nullopt, 1, false, false, false, EditStatus::normal},
                      EditedCase{"error wins over edited", 2, 1, true, true, true, EditStatus::error},
                      EditedCase{"error alone", 1, 1, true, false, true, EditStatus::error}));

TEST(EditableObject, StartsWithoutValuesOrError) {
    TextObject o;
    EXPECT_FALSE(o.edit().has_value());
    EXPECT_FALSE(o.original().has_value());
    EXPECT_FALSE(o.isError());
    EXPECT_FALSE(o.isDirty());
}

TEST(EditableObject, EqualValuesInDifferentObjectsAreNotEdited) {
    TextObject o;
    o.setEdit(Text{"abc"});
    o.setOriginal(Text{std::string("ab") + "c"});
    EXPECT_FALSE(o.isEdited());
}

TEST(EditableValue, InitializeAndDefault) {
    IntValue v(5);
    v.initialize(5);
    EXPECT_FALSE(v.isEdited());
    EXPECT_TRUE(v.isDefault());

    // initialize sets both sides to 7, so the value is unedited and yet not the default 5.
    v.initialize(7);
    EXPECT_FALSE(v.isEdited());
    EXPECT_FALSE(v.isDefault());

    v.setDefault();
    EXPECT_TRUE(v.isDefault());
    EXPECT_EQ(v.edit(), 5);
    EXPECT_EQ(v.original(), 7) << "setDefault keeps the unedited value";
    EXPECT_TRUE(v.isEdited());

    v.initialize(5);
    v.setDefault();
    EXPECT_FALSE(v.isEdited()) << "edited exactly when the unedited value differs from the default";
}

// Builds a new polygon at every call, so two calls with the same arguments give records that are
// equal by content but hold different region objects. The x shifts the whole triangle: 40 gives
// (40, 100), (50, 200) and (30, 200).
qor::LayerRecord layerWithVertex(int id, int x) {
    auto polygon = std::make_shared<qor::RegionPolygonRecord>(
        qor::RegionRecord(0), std::vector<qor::IntPoint>{{x, 100}, {x + 10, 200}, {x - 10, 200}});
    return qor::LayerRecord(id, std::vector<qor::RegionPtr>{polygon});
}

TEST(AssignClone, StoredValuesAreClonesThatLaterChangesOfTheCallerDoNotReach) {
    qor::LayerRecord edit = layerWithVertex(1, 0);
    qor::LayerRecord original = layerWithVertex(1, 0);
    LayerValue v;
    v.setEdit(edit);
    v.setOriginal(original);
    EXPECT_NE((*v.edit())[0].get(), edit[0].get()) << "a clone, not a copy sharing the caller's regions";
    EXPECT_NE((*v.original())[0].get(), original[0].get());

    // The caller replaces a region in its own records afterwards.
    edit.setRegion(0, layerWithVertex(1, 500)[0]);
    original.setRegion(0, layerWithVertex(1, 900)[0]);

    // The expected layers are built afresh, so the comparison goes by content; the 500 and 900 put
    // into the caller's records must not show.
    EXPECT_EQ(*v.edit(), layerWithVertex(1, 0));
    EXPECT_EQ(*v.original(), layerWithVertex(1, 0));
    EXPECT_NE((*v.edit())[0].get(), (*v.original())[0].get()) << "the two values share no region";
    EXPECT_FALSE(v.isEdited());
}

TEST(AssignClone, DiscardEditValue) {
    LayerValue v;
    v.setOriginal(layerWithVertex(1, 0));
    v.setEdit(layerWithVertex(1, 40));
    EXPECT_TRUE(v.isEdited());
    // The edit becomes a clone of the original: equal to it, but with a region object of its own.
    v.discardEditValue();
    EXPECT_FALSE(v.isEdited());
    EXPECT_EQ(*v.edit(), *v.original());
    EXPECT_NE((*v.edit())[0].get(), (*v.original())[0].get());

    LayerValue noOriginal;
    noOriginal.setEdit(layerWithVertex(1, 40));
    // With no original to go back to, discarding leaves the edit empty.
    noOriginal.discardEditValue();
    EXPECT_FALSE(noOriginal.edit().has_value());
}

TEST(AssignClone, CopiesOfTheObjectDoNotShareValues) {
    LayerValue v;
    v.setOriginal(layerWithVertex(1, 0));
    v.setEdit(layerWithVertex(1, 40));
    v.setIsError(true);
    // The copy constructor has to clone the layers too, while the error flag is simply carried
    // over.
    const LayerValue copy(v);
    EXPECT_TRUE(copy.isError());
    EXPECT_EQ(*copy.edit(), *v.edit());
    EXPECT_NE((*copy.edit())[0].get(), (*v.edit())[0].get());
}

// A page reached through both interfaces: one setDefault serves the list of pages and the
// content helper alike.
class FakePage : public IEditorPageNotifier<std::vector<int>> {
public:
    QString getPageName() const override { return QStringLiteral("Fake"); }
    bool isEdited() const override { return false; }
    bool isDirty() const override { return false; }
    bool isError() const override { return false; }
    QCoro::Task<bool> readFromSensor(QWidget*) override { co_return true; }
    QCoro::Task<bool> writeToSensor(QWidget*, bool) override { co_return true; }
    void setDefault(QWidget*) override { ++defaults; }
    void apply(QWidget*, const std::vector<int>& content) override {
        // The flag set through the page is cleared here, which the test then reads back through
        // the other interface.
        setHasIncompatibleData(false);
        applied = content;
    }
    int defaults = 0;
    std::vector<int> applied;
};

TEST(EditorPage, OneSetDefaultOverridesBothInterfaces) {
    FakePage page;
    IEditorPageNotifierBase& listed = page;
    IParameterPage<std::vector<int>>& content = page;
    page.setHasIncompatibleData(true);
    listed.setDefault(nullptr);
    content.setDefault(nullptr);
    page.setDefault(nullptr);
    content.apply(nullptr, {1, 2});
    // One call through each base and one on the page itself: a base with a setDefault of its own
    // would leave the count below 3.
    EXPECT_EQ(page.defaults, 3);
    EXPECT_EQ(page.applied, (std::vector<int>{1, 2}));
    EXPECT_FALSE(listed.hasIncompatibleData());
}

}  // namespace
