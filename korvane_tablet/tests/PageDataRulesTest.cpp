// The rules of the edit pages' life, cell by cell, without a window: every state met by every
// event. The first test walks the whole grid with the properties every cell must have; the
// second spells out the cells the field depends on most.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Page/Main/PageDataRules.h"

namespace app {
namespace {

using K = PageDataEventKind;

bool linkedOnlyEvent(const PageDataEvent& event) {
    return event.kind == K::disconnection || event.kind == K::readAll || event.kind == K::writeAllAccepted ||
           event.kind == K::writeAllRefused;
}

bool unlinkedOnlyEvent(const PageDataEvent& event) {
    return event.kind == K::connection || event.kind == K::logWithSettings || event.kind == K::logWithoutSettings;
}

// The pages' values give way to others (or their edits are dropped) in this cell.
bool replacesValues(const PageDataOutcome& outcome) {
    const bool newSource = outcome.source == PageDataSource::defaults || outcome.source == PageDataSource::file ||
                           outcome.source == PageDataSource::log || outcome.source == PageDataSource::sensor;
    return newSource || outcome.edits == PageDataEdits::discarded || outcome.edits == PageDataEdits::overSource ||
           outcome.edits == PageDataEdits::mapped;
}

TEST(PageDataRules, EveryCellIsNamedAndKeepsTheRulesOfTheWholeTable) {
    for (PageDataState state : PageDataRules::allStates()) {
        for (const PageDataEvent& event : PageDataRules::allEvents()) {
            const PageDataOutcome outcome = PageDataRules::rule(state, event);
            SCOPED_TRACE(PageDataRules::stateName(state) + " x " + PageDataRules::eventName(event) + ": " +
                         outcome.name + (outcome.why.empty() ? "" : " (" + outcome.why + ")"));
            EXPECT_FALSE(outcome.name.empty());
            const bool linked = PageDataRules::isLinked(state);

            // A cell that cannot happen says why; exactly the events that need a link cannot meet
            // the states without one, and the reverse.
            EXPECT_EQ(outcome.possible, !(linkedOnlyEvent(event) && !linked) && !(unlinkedOnlyEvent(event) && linked));
            EXPECT_EQ(outcome.why.empty(), outcome.possible);
            if (!outcome.possible) continue;

            // A connection that fails at any read changes nothing at all.
            if (event.kind == K::connection && event.failsAt != PageDataRead::none) {
                EXPECT_EQ(outcome.next, state);
                EXPECT_EQ(outcome.asks, PageDataQuestion::none);
                EXPECT_EQ(outcome.source, PageDataSource::unchanged);
                EXPECT_EQ(outcome.edits, PageDataEdits::kept);
                EXPECT_EQ(outcome.path, PageDataPath::kept);
            }
            // Nothing typed is lost without a question: edited pages whose values give way are asked
            // about. A save and a write keep what was typed (in the file, on the sensor).
            const bool keepsTyped = event.kind == K::save || event.kind == K::saveAs ||
                                    event.kind == K::writeAllAccepted;
            if (PageDataRules::isEdited(state) && replacesValues(outcome) && !keepsTyped) {
                EXPECT_NE(outcome.asks, PageDataQuestion::none);
            }
            // Unedited pages have nothing to list.
            if (!PageDataRules::isEdited(state)) {
                EXPECT_NE(outcome.asks, PageDataQuestion::editedPages);
            }
            // Discarded edits leave nothing edited.
            if (outcome.edits == PageDataEdits::discarded && outcome.next != PageDataState::nothing) {
                EXPECT_FALSE(PageDataRules::isEdited(outcome.next));
            }
            // Values brought over a source are edits; the link is up after a connection and down after
            // a disconnection.
            if (outcome.edits == PageDataEdits::overSource || outcome.edits == PageDataEdits::mapped) {
                EXPECT_TRUE(PageDataRules::isEdited(outcome.next));
            }
            if (event.kind == K::connection && event.failsAt == PageDataRead::none) {
                EXPECT_TRUE(PageDataRules::isLinked(outcome.next));
            }
            if (event.kind == K::disconnection) {
                EXPECT_FALSE(PageDataRules::isLinked(outcome.next));
            }
            // A close always asks when a page is edited, a recording or not.
            if (event.kind == K::closeWithRecording) {
                EXPECT_EQ(outcome.asks, PageDataQuestion::recordingThenEditedPages);
            }
            if (event.kind == K::closeWithoutRecording) {
                EXPECT_EQ(outcome.asks == PageDataQuestion::editedPages, PageDataRules::isEdited(state));
            }
        }
    }
}

struct Cell {
    const char* why;
    PageDataState state;
    PageDataEvent event;
    PageDataState next;
    PageDataQuestion asks;
    PageDataSource source;
    PageDataEdits edits;
    PageDataPath path;
};

constexpr PageDataEvent connection(PageDataPeer peer, PageDataRead read = PageDataRead::none) {
    return {K::connection, peer, read};
}

using S = PageDataState;
using Q = PageDataQuestion;
using Src = PageDataSource;
using E = PageDataEdits;
using P = PageDataPath;

const Cell kCells[] = {
    {"Read All: what the sensor holds now is the source, a value read differently is no longer hidden",
     S::editedSensorValues, {K::readAll}, S::sensorValues, Q::editedPages, Src::sensor, E::discarded, P::kept},
    {"a log's Yes discards every edit, whatever sections the log holds", S::editedProject, {K::logWithoutSettings},
     S::log, Q::editedPages, Src::defaults, E::discarded, P::cleared},
    {"a log with settings: its values are the source", S::editedLog, {K::logWithSettings}, S::log, Q::editedPages,
     Src::log, E::discarded, P::cleared},
    {"an offline save of a project: the saved values are the source", S::editedProject, {K::save}, S::project,
     Q::none, Src::saved, E::discarded, P::file},
    {"a saved log is a project", S::editedLog, {K::saveAs}, S::project, Q::none, Src::saved, E::discarded, P::file},
    {"edits toward a sensor survive a save", S::editsKeptAfterDisconnection, {K::save},
     S::editsKeptAfterDisconnection, Q::none, Src::unchanged, E::kept, P::file},
    {"a failed connection keeps an edited project whole", S::editedProject,
     connection(PageDataPeer::sameSensor, PageDataRead::information), S::editedProject, Q::none, Src::unchanged,
     E::kept, P::kept},
    {"a held project comes over the sensor's values and is asked about", S::editedProject,
     connection(PageDataPeer::sameSensor), S::editedSensorValues, Q::pagesOverTheSensor, Src::sensor, E::overSource,
     P::cleared},
    {"kept edits meet the sensor again as edits over what it holds now", S::editsKeptAfterDisconnection,
     connection(PageDataPeer::sameSensor), S::editedSensorValues, Q::pagesOverTheSensor, Src::sensor, E::kept,
     P::cleared},
    {"kept edits meet another model as edits, never as a project", S::editsKeptAfterDisconnection,
     connection(PageDataPeer::anotherModel), S::editedSensorValues, Q::pagesOverTheSensor, Src::sensor, E::mapped,
     P::cleared},
    {"edits over a log are asked about, not dropped, at a connection", S::editedLog,
     connection(PageDataPeer::sameSensor), S::editedSensorValues, Q::pagesOverTheSensor, Src::sensor, E::overSource,
     P::cleared},
    {"an unedited log gives way to the sensor", S::log, connection(PageDataPeer::anotherLayout), S::sensorValues,
     Q::none, Src::sensor, E::discarded, P::cleared},
    {"a disconnection keeps the edits toward the sensor", S::editedSensorValues, {K::disconnection},
     S::editsKeptAfterDisconnection, Q::none, Src::unchanged, E::kept, P::kept},
    {"a project opened while linked is edits over the sensor's values", S::sensorValues, {K::openSameModel},
     S::editedSensorValues, Q::none, Src::unchanged, E::overSource, P::file},
    {"a project of another model is refused while linked", S::editedSensorValues, {K::openAnotherModel},
     S::editedSensorValues, Q::editedPages, Src::unchanged, E::kept, P::kept},
    {"New without a link: the defaults are the source", S::editsKeptAfterDisconnection, {K::newProject},
     S::newProject, Q::editedPages, Src::defaults, E::discarded, P::cleared},
    {"a refused Write All leaves the refused values edited", S::editedSensorValues, {K::writeAllRefused},
     S::editedSensorValues, Q::none, Src::written, E::kept, P::kept},
    {"a Write All taken whole leaves nothing edited", S::editedSensorValues, {K::writeAllAccepted}, S::sensorValues,
     Q::none, Src::written, E::discarded, P::kept},
};

class PageDataRuleCell : public ::testing::TestWithParam<Cell> {};

TEST_P(PageDataRuleCell, GivesItsOutcome) {
    const Cell& c = GetParam();
    const PageDataOutcome outcome = PageDataRules::rule(c.state, c.event);
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(outcome.possible) << outcome.why;
    EXPECT_EQ(PageDataRules::stateName(outcome.next), PageDataRules::stateName(c.next));
    EXPECT_EQ(outcome.asks, c.asks);
    EXPECT_EQ(outcome.source, c.source);
    EXPECT_EQ(outcome.edits, c.edits);
    EXPECT_EQ(outcome.path, c.path);
}

INSTANTIATE_TEST_SUITE_P(Cells, PageDataRuleCell, ::testing::ValuesIn(kCells), [](const auto& info) {
    return PageDataRules::stateName(info.param.state) + "_" + PageDataRules::eventName(info.param.event);
});

}  // namespace
}  // namespace app
