// The physics world as the engine sees it: made on first use, stepped in the Physics phase,
// told by colliders and bodies when they come and go. The order of a step and what it relies on
// inside Bullet are written at the top of SteppedWorld.h; each stage lives in its own file.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/physics/InternalEdges.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

std::atomic<long> g_bulletAllocations{0};
std::atomic<void* (*)(size_t)> g_bulletHeap{nullptr};

// Bullet's small blocks (broadphase proxies and tree nodes, pairs, collision objects and shapes)
// are kept when freed and handed out again for the same size: a collider that leaves the world and
// comes back (pooled ground) then takes no heap memory. Each block starts with a 16-byte header
// holding its size class; Bullet aligns within the block itself. A class that runs out takes a
// page's worth of blocks from the heap at once, so the few objects a flight adds beyond what ever
// lived before (ground further out, one more booster) find blocks waiting.
constexpr size_t kHeader = 16;
constexpr size_t kBatchBytes = 4096;
constexpr size_t kClassStep = 16;
constexpr size_t kClasses = 64;  // blocks up to 1 KB are kept
constexpr size_t kUnpooled = ~size_t{0};

struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_poolLock;
std::array<FreeBlock*, kClasses> g_free{};

void* TakeFromHeap(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    void* (*heap)(size_t) = g_bulletHeap.load(std::memory_order_relaxed);
    return heap ? heap(size) : std::malloc(size);
}

void* PooledAlloc(size_t size) {
    const size_t cls = size == 0 ? 0 : (size - 1) / kClassStep;
    unsigned char* block = nullptr;
    if (cls < kClasses) {
        {
            std::lock_guard<std::mutex> lock(g_poolLock);
            if (FreeBlock* f = g_free[cls]) {
                g_free[cls] = f->next;
                block = reinterpret_cast<unsigned char*>(f);
            }
        }
        if (!block) {
            const size_t blockSize = kHeader + (cls + 1) * kClassStep;
            const size_t batch = std::max<size_t>(1, kBatchBytes / blockSize);
            block = static_cast<unsigned char*>(TakeFromHeap(blockSize * batch));
            if (!block) return nullptr;
            std::lock_guard<std::mutex> lock(g_poolLock);
            for (size_t i = batch - 1; i > 0; --i) {
                auto* f = reinterpret_cast<FreeBlock*>(block + i * blockSize);
                f->next = g_free[cls];
                g_free[cls] = f;
            }
        }
    } else {
        block = static_cast<unsigned char*>(TakeFromHeap(kHeader + size));
    }
    if (!block) return nullptr;
    const size_t tag = cls < kClasses ? cls : kUnpooled;
    std::memcpy(block + sizeof(FreeBlock), &tag, sizeof tag);
    return block + kHeader;
}

void PooledFree(void* p) {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    size_t cls = 0;
    std::memcpy(&cls, block + sizeof(FreeBlock), sizeof cls);
    if (cls == kUnpooled) {
        std::free(block);
        return;
    }
    std::lock_guard<std::mutex> lock(g_poolLock);
    auto* f = reinterpret_cast<FreeBlock*>(block);
    f->next = g_free[cls];
    g_free[cls] = f;
}

// Bullet's allocations go through the pool; the ones that reach the heap are counted, so tests and
// benchmarks can see a step make none.
bool InstallCountingAllocator() {
    static_assert(sizeof(FreeBlock) + sizeof(size_t) <= kHeader);
    btAlignedAllocSetCustom(&PooledAlloc, &PooledFree);
    return true;
}

}  // namespace

// The stages of a step, what each does and where it lives: SteppedWorld.h.
void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    if (dt <= 0.0f) return;
    m.Refresh(true);
    m.Apply(dt);
    m.IntegrateVelocities(dt, gravity_);
    m.world.DetectContacts(dt);
    SmoothInternalEdges(m.world);
    m.GatherPairs();
    m.BuildEvents();
    m.inCallbacks = true;
    m.DeliverEvents();
    m.inCallbacks = false;
    // What the callbacks changed takes effect before contacts are resolved.
    m.Refresh(!m.events.empty());
    m.Apply(dt);
    m.PushVelocities();
    m.world.ResolveAndMove(dt);
    m.WriteBack();
    std::swap(m.previous, m.current);
    m.previous.erase(std::remove_if(m.previous.begin(), m.previous.end(),
                                    [](const ContactPair& p) { return !p.a->alive || !p.b->alive; }),
                     m.previous.end());
}

PhysicsWorld::Impl::Impl() {
    // One fixed contact distance for every shape, so small bodies report contacts as reliably
    // as big ones.
    dispatcher.setDispatcherFlags(0);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, 0, 0));
    world.setForceUpdateAllAabbs(false);
    world.getDispatchInfo().m_useContinuous = false;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    gCalculateCombinedFrictionCallback = &CombineFriction;
    previous.reserve(64);
    current.reserve(64);
    swept.reserve(16);
    events.reserve(64);
    dirty.reserve(256);
    spareColliders.reserve(64);
    followed.reserve(16);
    candidates.reserve(64);
    for (KeptRay& k : keptRays) k.candidates.reserve(16);
    rayStack.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        if (b->body) world.removeRigidBody(b->body.get());
    for (auto& c : colliders)
        if (c->inWorld) world.removeCollisionObject(c->object.get());
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    static const bool installed = InstallCountingAllocator();
    (void)installed;
    impl_ = std::make_unique<Impl>();
    hook_ = world_.AddPhaseHook(FramePhase::Physics, [this] { Step(world_.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    Physics::ForgetWorld(this);
    world_.RemovePhaseHook(hook_);
    for (auto& c : impl_->colliders)
        if (c->collider) {
            c->collider->physics_ = nullptr;
            c->collider->proxy_ = nullptr;
        }
    for (auto& b : impl_->bodies)
        if (b->alive) {
            b->rb->physics_ = nullptr;
            b->rb->proxy_ = nullptr;
        }
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (ColliderProxy* parked = c.proxy_) {
        if (parked->alive) return;
        // Back from the pool: everything about it is looked at again.
        parked->alive = true;
        parked->parked = false;
        parked->parkingDone = false;
        if (parked->body) parked->body->rebuild = true;
        parked->chain = ChainKey();
        parked->attachmentDirty = true;
        parked->needsRead = true;
        impl_->Queue(*parked);
        return;
    }
    if (impl_->spareColliders.empty()) {
        // More colliders than ever before: make room for half as many again in one go, so a
        // flight that lays a few more than any before finds proxies waiting.
        const size_t batch = std::max<size_t>(16, impl_->colliders.size() / 2);
        impl_->colliders.reserve(impl_->colliders.size() + batch);
        impl_->spareColliders.reserve(batch);
        for (size_t i = 0; i < batch; ++i) impl_->spareColliders.push_back(std::make_unique<ColliderProxy>());
    }
    std::unique_ptr<ColliderProxy> proxy = std::move(impl_->spareColliders.back());
    impl_->spareColliders.pop_back();
    proxy->collider = &c;
    proxy->serial = impl_->nextSerial++;
    proxy->settings = ShapeSettings::Of(c);
    proxy->material = MaterialValues::Of(c.material);
    proxy->scale = {-1, -1, -1};  // forces the first refresh to size the shape
    c.physics_ = this;
    c.proxy_ = proxy.get();
    impl_->Queue(*proxy);
    impl_->colliders.push_back(std::move(proxy));
}

void PhysicsWorld::ParkCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p || !p->alive) return;
    p->alive = false;
    p->parked = true;
    impl_->removalsPending = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    c.physics_ = nullptr;
    c.proxy_ = nullptr;
    if (!p) return;
    p->alive = false;
    p->parked = false;
    p->collider = nullptr;
    impl_->removalsPending = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.physics_) return;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->rb = &rb;
    proxy->serial = impl_->nextSerial++;
    rb.physics_ = this;
    rb.proxy_ = proxy.get();
    rb.settingsDirty_ = true;
    impl_->bodies.push_back(std::move(proxy));
    impl_->bodiesChanged = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyProxy* p = rb.proxy_;
    rb.physics_ = nullptr;
    rb.proxy_ = nullptr;
    if (!p) return;
    p->alive = false;
    p->rb = nullptr;
    impl_->removalsPending = true;
    impl_->bodiesChanged = true;
}

long PhysicsWorld::bulletAllocations() {
    return g_bulletAllocations.load(std::memory_order_relaxed);
}

void PhysicsWorld::SetBulletHeap(void* (*take)(size_t)) {
    static const bool installed = InstallCountingAllocator();
    (void)installed;
    g_bulletHeap.store(take, std::memory_order_relaxed);
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                          [](const auto& c) { return c->alive; }));
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(
        std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) { return b->alive; }));
}

}  // namespace engine
