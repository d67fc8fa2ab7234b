/*
 * Pins down when reference-counted objects are deleted, using a probe that counts its own
 * destructions: at a pool drain, at a later drain, or when the last owner lets go.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Probe : public Ref {
public:
    explicit Probe(int* deaths) : deaths(deaths) {}
    ~Probe() override { ++*deaths; }

private:
    int* deaths;
};

} // namespace

TEST(Ref, AutoreleasedObjectDiesAtTheDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    auto* dropped = new Probe(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // The extra reference is the one left after the drain: 2 - 1 = 1, while dropped goes from 1 to
    // 0 and dies.
    kept->retain();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, ObjectAutoreleasedDuringTheDrainWaitsForTheNextOne) {
    int deaths = 0;
    struct Chain : Probe {
        using Probe::Probe;
        // Enters the pool from inside a destructor, that is while clear() is still running.
        Ref* next = nullptr;
        ~Chain() override {
            if (next)
                next->autorelease();
        }
    };
    auto* second = new Probe(&deaths);
    auto* first = new Chain(&deaths);
    first->next = second;
    first->autorelease();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(second));
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, RefPtrHoldsAndReleasesItsReference) {
    int deaths = 0;
    {
        RefPtr<Probe> owner(new Probe(&deaths));
        owner->release(); // drop the creator's reference: the RefPtr's is the last
        RefPtr<Probe> copy = owner;
        EXPECT_EQ(owner->getReferenceCount(), 2u);
        // Only copy refers to the probe now, so leaving the block is what deletes it.
        owner.reset();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}
