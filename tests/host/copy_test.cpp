// Deep copies: references inside the copied tree point into the copy, references outside are kept; placement.
#include "fixture.hpp"

using namespace hosttest;
using host::GameObject;
using host::Ref;

namespace {
// Holds one of each form the copier has to handle: object references, a reference to a behaviour,
// references inside a vector, and a plain value.
struct Holder : host::Behaviour {
    Ref<GameObject> inside, outside, self;
    Ref<Holder> sibling;
    std::vector<Ref<GameObject>> list;
    int value = 0;
};
}  // namespace

// The list mixes a part of the tree with an outsider, so remapping has to be decided element by
// element. The prototype lives among the templates, and the copy is made in the running scene.
TEST_F(RuntimeFixture, CopyRemapsReferencesIntoTheCopiedTree) {
    GameObject* outsider = rt.NewObject("outsider");
    GameObject* proto = rt.templates().NewObject("proto");
    GameObject* part = rt.templates().NewObject("part", proto);
    auto* h = proto->AddComponent<Holder>();
    auto* h2 = part->AddComponent<Holder>();
    h->inside = part;
    h->outside = outsider;
    h->self = proto;
    h->sibling = h2;
    h->list = {part, outsider};
    h->value = 7;

    GameObject* copy = rt.Instantiate(proto, host::Vec3(1, 2, 3), host::Euler(0, 90, 0));
    auto* c = copy->GetComponent<Holder>();
    ASSERT_NE(c, nullptr);
    // Found through the copy's own transform, which gives the new part and not the template's.
    GameObject* copiedPart = copy->transform().Find("part")->gameObject();
    EXPECT_EQ(c->inside.get(), copiedPart);
    EXPECT_EQ(c->outside.get(), outsider);
    EXPECT_EQ(c->self.get(), copy);
    EXPECT_EQ(c->sibling.get(), copiedPart->GetComponent<Holder>());
    EXPECT_EQ(c->list[0].get(), copiedPart);
    EXPECT_EQ(c->list[1].get(), outsider);
    EXPECT_EQ(c->value, 7);
    // The template itself is untouched.
    EXPECT_EQ(h->inside.get(), part);
}

// The parent is both shifted and turned so that a mix-up of local and world values shows. Taken as
// local, (0, 5, 20) would be turned by 90 degrees and end up near z = 0 instead of 20.
TEST_F(RuntimeFixture, InstantiateUnderAParentUsesWorldPlacementAndReparentingKeepsIt) {
    GameObject* parent = rt.NewObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* proto = rt.templates().NewObject("proto");
    GameObject* copy = rt.Instantiate(proto, host::Vec3(0, 5, 20), host::Euler(0, 0, 0), &parent->transform());
    EXPECT_NEAR(glm::distance(copy->transform().position(), host::Vec3(0, 5, 20)), 0, 1e-4);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 0, 1e-3);
    GameObject* other = rt.NewObject("other");
    other->transform().SetPosition({-3, 1, 2});
    copy->transform().SetParent(&other->transform());
    EXPECT_NEAR(glm::distance(copy->transform().position(), host::Vec3(0, 5, 20)), 0, 1e-4);
    copy->transform().SetParent(nullptr);
    EXPECT_NEAR(glm::distance(copy->transform().position(), host::Vec3(0, 5, 20)), 0, 1e-4);
    // Detaching puts the object at the end of the root list, not back at an earlier place.
    EXPECT_EQ(rt.roots().back(), copy);
}

// Destroying the object has to empty references to its behaviours as well, with no frame in
// between. The raw pointers a and h dangle from then on; only the Ref values may still be asked.
TEST_F(RuntimeFixture, ReferenceToARemovedObjectReadsEmpty) {
    GameObject* a = rt.NewObject("a");
    auto* h = a->AddComponent<Holder>();
    Ref<Holder> hr(h);
    Ref<GameObject> ar(a);
    rt.DestroyImmediate(a);
    EXPECT_FALSE(ar);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.get(), nullptr);
}
