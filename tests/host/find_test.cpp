// Finds by name and tag see active live objects only, earliest created first, through renames and retags.
#include "fixture.hpp"

using namespace hosttest;
using host::GameObject;

// Both objects share a name and a tag, so each change to one shows whether the other takes over in
// the lookups.
TEST_F(RuntimeFixture, FindsFollowRenameRetagAndActivation) {
    GameObject* a = rt.NewObject("thing");
    GameObject* b = rt.NewObject("thing");
    GameObject* kid = rt.NewObject("kid", a);
    a->SetTag("t");
    b->SetTag("t");
    EXPECT_EQ(rt.Find("thing"), a);  // earliest created
    EXPECT_EQ(rt.FindWithTag("t"), a);
    a->SetActive(false);
    EXPECT_EQ(rt.Find("thing"), b);
    EXPECT_EQ(rt.Find("kid"), nullptr);  // inactive through its parent
    EXPECT_EQ(rt.FindWithTag("t"), b);
    a->SetActive(true);
    // Switching a back on restores its place ahead of b: order goes by creation, not by the latest
    // activation.
    EXPECT_EQ(rt.Find("thing"), a);
    EXPECT_EQ(rt.Find("kid"), kid);
    a->SetName("other");
    EXPECT_EQ(rt.Find("thing"), b);
    EXPECT_EQ(rt.Find("other"), a);
    b->SetTag("u");
    EXPECT_EQ(rt.FindGameObjectsWithTag("t"), std::vector<GameObject*>{a});
    EXPECT_EQ(rt.FindWithTag("u"), b);
    // The child goes with its parent, so its name has to leave the lookup too.
    rt.DestroyImmediate(a);
    EXPECT_EQ(rt.Find("other"), nullptr);
    EXPECT_EQ(rt.Find("kid"), nullptr);
    EXPECT_EQ(rt.FindWithTag("t"), nullptr);
}

// The prototype is active and tagged, so only its place among the templates keeps it out of the
// results.
TEST_F(RuntimeFixture, TemplatesAreNeverFound) {
    rt.templates().NewObject("proto")->SetTag("Player");
    EXPECT_EQ(rt.Find("proto"), nullptr);
    EXPECT_EQ(rt.FindWithTag("Player"), nullptr);
}
