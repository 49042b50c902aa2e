// The step-to-step diff of touching pairs: grouping and ordering of events, pair normalisation, merging.
#include "host/physics/contact_tracker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host::physics {
namespace {

// Each id is a slot and a generation. Old shares slot 1 with A but has generation 0, so the
// tracker must treat the two as different bodies.
const BodyId A{1, 1}, B{2, 1}, C{3, 1}, Old{1, 0};

std::string Name(BodyId id) { return std::to_string(id.slot) + "." + std::to_string(id.generation); }

// Writes an event as kind, then slot.generation/shape for each side, such as "Begin 1.1/0 3.1/0".
// The kind is used as an index, so the names must keep the order of the enum.
std::vector<std::string> Describe(const std::vector<ContactEvent>& events) {
    static const char* kinds[] = {"Begin", "Stay", "End", "TriggerEnter", "TriggerExit"};
    std::vector<std::string> out;
    for (const ContactEvent& e : events)
        out.push_back(std::string(kinds[e.kind]) + " " + Name(e.a) + "/" + std::to_string(e.shapeA) + " " +
                      Name(e.b) + "/" + std::to_string(e.shapeB));
    return out;
}

TEST(ContactTracker, GroupsEndsThenBeginsThenStaysEachSortedByPair) {
    ContactTracker tracker;
    std::vector<ContactEvent> events;
    tracker.AddSolid(A, 0, C, 0, {}, {0, 1, 0}, -0.01f);
    tracker.AddSolid(B, 0, C, 0, {}, {0, 1, 0}, -0.01f);
    tracker.AddTrigger(C, 1, A, 0, {}, {0, 1, 0}, -0.5f);
    // Finish closes the step: it compares the pairs added since the last call with those of the
    // step before and replaces the contents of events, which is why the tests never clear the
    // vector.
    tracker.Finish(events);
    EXPECT_EQ(Describe(events),
              (std::vector<std::string>{"Begin 1.1/0 3.1/0", "Begin 2.1/0 3.1/0", "TriggerEnter 3.1/1 1.1/0"}));

    // Next step: A-C goes on, B-C and the trigger overlap end, B-A and an old generation of slot 1 begin.
    tracker.AddSolid(C, 0, B, 2, {}, {0, 1, 0}, -0.01f);
    // The pair was first reported as A-C and now comes as C-A. It must still be matched with the
    // earlier one and give a Stay, not an End and a Begin.
    tracker.AddSolid(C, 0, A, 0, {}, {0, 1, 0}, -0.01f);
    tracker.AddSolid(B, 0, A, 0, {}, {0, 1, 0}, -0.01f);
    tracker.AddSolid(Old, 0, C, 0, {}, {0, 1, 0}, -0.01f);
    tracker.Finish(events);
    EXPECT_EQ(Describe(events), (std::vector<std::string>{
                                    "End 2.1/0 3.1/0",
                                    "TriggerExit 3.1/1 1.1/0",
                                    "Begin 1.0/0 3.1/0",  // generation 0 sorts before generation 1 of slot 1
                                    "Begin 1.1/0 2.1/0",
                                    "Begin 2.1/2 3.1/0",
                                    "Stay 1.1/0 3.1/0",
                                }));

    // A step with nothing added ends the four pairs that were touching.
    tracker.Finish(events);
    EXPECT_EQ(Describe(events), (std::vector<std::string>{"End 1.0/0 3.1/0", "End 1.1/0 2.1/0", "End 1.1/0 3.1/0",
                                                          "End 2.1/2 3.1/0"}));
    // Ended pairs are forgotten, so a second empty step reports nothing.
    tracker.Finish(events);
    EXPECT_TRUE(events.empty());
}

TEST(ContactTracker, SolidPairsAreStoredLowCoupleFirstWithTheNormalFlipped) {
    ContactTracker tracker;
    std::vector<ContactEvent> events;
    // Reported as (C/0, A/0) with the normal on A pointing to C; stored as (A, C), normal on C pointing to A.
    tracker.AddSolid(C, 0, A, 0, {1, 2, 3}, {0, 1, 0}, -0.01f);
    tracker.Finish(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, A);
    EXPECT_EQ(events[0].b, C);
    // Swapping the two sides turns the normal round, since it is given on the second body; the
    // point is a place in space and stays as it was.
    EXPECT_EQ(events[0].normal, glm::vec3(0, -1, 0));
    EXPECT_EQ(events[0].point, glm::vec3(1, 2, 3));

    // Same body on both sides of the swap test: the shape index decides.
    tracker.AddSolid(A, 3, A, 1, {}, {1, 0, 0}, -0.01f);
    // A/3 against A/1 is stored as A/1 against A/3, so the normal changes from +x to -x.
    tracker.Finish(events);
    ASSERT_EQ(events.size(), 2u);  // End of A-C, Begin of A/1-A/3
    EXPECT_EQ(events[1].shapeA, 1);
    EXPECT_EQ(events[1].shapeB, 3);
    EXPECT_EQ(events[1].normal, glm::vec3(-1, 0, 0));
}

TEST(ContactTracker, SeveralPointsOfAPairMergeIntoTheDeepestAndEndKeepsTheLastPoint) {
    ContactTracker tracker;
    std::vector<ContactEvent> events;
    tracker.AddSolid(A, 0, B, 0, {1, 0, 0}, {0, 1, 0}, -0.01f);
    tracker.AddSolid(A, 0, B, 0, {2, 0, 0}, {0, 1, 0}, -0.30f);
    // The same pair reported the other way round; it has to join the two reports above. Depths are
    // negative, so of -0.01, -0.30 and -0.02 the second is the deepest and its point (2, 0, 0) is
    // kept.
    tracker.AddSolid(B, 0, A, 0, {3, 0, 0}, {0, -1, 0}, -0.02f);
    tracker.Finish(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].point, glm::vec3(2, 0, 0));

    // A shallower contact than last step's -0.30. The depth is compared within one step only, so
    // the new point replaces the old.
    tracker.AddSolid(A, 0, B, 0, {5, 0, 0}, {0, 1, 0}, -0.01f);
    tracker.Finish(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, ContactEvent::Stay);
    EXPECT_EQ(events[0].point, glm::vec3(5, 0, 0));
    // No contact is added for this step, so the End can only carry the point remembered from the
    // step before.
    tracker.Finish(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, ContactEvent::End);
    EXPECT_EQ(events[0].point, glm::vec3(5, 0, 0));
}

TEST(ContactTracker, TriggerOverlapsHaveNoStayAndKeepTheTriggerFirst) {
    ContactTracker tracker;
    std::vector<ContactEvent> events;
    // The same overlap for three steps: the first enters and the other two are silent.
    for (int step = 0; step < 3; ++step) {
        tracker.AddTrigger(C, 0, A, 0, {}, {0, 1, 0}, -1.0f);
        tracker.Finish(events);
        if (step == 0) {
            EXPECT_EQ(Describe(events), std::vector<std::string>{"TriggerEnter 3.1/0 1.1/0"});
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
    // The overlap that sends no events is still held in the touching list, or its exit could not
    // be reported later.
    ASSERT_EQ(tracker.Touching().size(), 1u);
    EXPECT_TRUE(tracker.Touching()[0].trigger);
}

}  // namespace
}  // namespace host::physics
