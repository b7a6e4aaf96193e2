// Contact reporting: which collider pairs touch after a step, and the enter/stay/exit
// hooks that follow from comparing them with the pairs of the previous step.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::physics_detail {

namespace {

// Bullet keeps contact points a little before surfaces meet; closer than this counts as
// touching.
constexpr float kTouching = 0.005f;

enum class Phase { Enter, Stay, Exit };

constexpr uint8_t HookOf(Phase phase, bool trigger) {
  if (trigger)
    return phase == Phase::Enter  ? Behaviour::kTriggerEnter
           : phase == Phase::Stay ? Behaviour::kTriggerStay
                                  : Behaviour::kTriggerExit;
  return phase == Phase::Enter  ? Behaviour::kCollisionEnter
         : phase == Phase::Stay ? Behaviour::kCollisionStay
                                : Behaviour::kCollisionExit;
}

// Calls `fn` with each behaviour of `go` whose class takes one of `hooks` (in component
// order), until it answers false.
template <class Fn>
bool ForListeners(GameObject* go, uint8_t hooks, Fn&& fn) {
  for (auto& comp : go->components()) {
    if (!comp->isBehaviour()) continue;
    auto* b = static_cast<Behaviour*>(comp.get());
    if ((b->contactHooks() & hooks) && !fn(b)) return false;
  }
  return true;
}

// The objects whose behaviours hear about a collider's contacts: its own and, when its
// rigid body sits on an ancestor, the body's object (null when there is none).
std::pair<GameObject*, GameObject*> ReceiverObjects(const Collider& c) {
  GameObject* go = c.gameObject();
  if (!go) return {nullptr, nullptr};
  Rigidbody* rb = c.attachedRigidbody();
  GameObject* body = rb ? rb->gameObject() : nullptr;
  return {go, body != go ? body : nullptr};
}

// Whether any behaviour would hear one of `hooks` about this collider.
bool Listens(const Collider& c, uint8_t hooks) {
  auto [go, body] = ReceiverObjects(c);
  auto none = [](Behaviour*) { return false; };
  if (go && !ForListeners(go, hooks, none)) return true;
  return body && !ForListeners(body, hooks, none);
}

// The contact hooks taken by the behaviours that hear about this collider.
uint8_t HooksTaken(const Collider& c) {
  auto [go, body] = ReceiverObjects(c);
  uint8_t hooks = 0;
  auto take = [&](Behaviour* b) {
    hooks |= b->contactHooks();
    return true;
  };
  if (go) ForListeners(go, Behaviour::kEveryContactHook, take);
  if (body) ForListeners(body, Behaviour::kEveryContactHook, take);
  return hooks;
}

// Sends `fn` to the behaviours that take `hook`: those of the collider's object, then those
// of its rigid body's object. The list is taken first (a hook may change the components);
// each one is asked whether it is still on just before its call.
template <class Fn>
void Notify(Collider& c, uint8_t hook, Fn&& fn) {
  auto [go, body] = ReceiverObjects(c);
  if (!go) return;
  // Mostly one or two behaviours listen: those are kept without an allocation.
  constexpr size_t kFew = 4;
  Ref<Behaviour> few[kFew];
  size_t count = 0;
  std::vector<Ref<Behaviour>> more;
  auto add = [&](Behaviour* b) {
    if (count < kFew)
      few[count++].Reset(b);
    else
      more.emplace_back(b);
    return true;
  };
  ForListeners(go, hook, add);
  if (body) ForListeners(body, hook, add);
  auto call = [&](const Ref<Behaviour>& r) {
    Behaviour* b = r.get();
    if (b && b->isActiveAndEnabled()) fn(*b);
  };
  for (size_t i = 0; i < count; ++i) call(few[i]);
  for (auto& r : more) call(r);
}

void SendTrigger(Phase phase, Collider& self, Collider& other) {
  Notify(self, HookOf(phase, true), [&](Behaviour& b) {
    switch (phase) {
      case Phase::Enter:
        b.OnTriggerEnter(other);
        break;
      case Phase::Stay:
        b.OnTriggerStay(other);
        break;
      case Phase::Exit:
        b.OnTriggerExit(other);
        break;
    }
  });
}

struct Event {
  Phase phase;
  PairKey key;
  Ref<Collider> a, b;
  Ref<Rigidbody> ra, rb;
  Vector3 va{0, 0, 0}, vb{0, 0, 0};
  std::vector<FoundContact> contacts;
};

void FillSides(Event& e, ColliderRec* a, ColliderRec* b) {
  e.a = Ref<Collider>(a->collider);
  e.b = Ref<Collider>(b->collider);
  if (a->body) {
    e.ra = Ref<Rigidbody>(a->body->rb);
    e.va = a->body->contactVelocity;
  }
  if (b->body) {
    e.rb = Ref<Rigidbody>(b->body->rb);
    e.vb = b->body->contactVelocity;
  }
}

// One side's view of a collision pair. `flip` turns the pair's normal (out of b, into a)
// round for b's side.
Collision MakeCollision(Collider& self, Collider& other, Rigidbody* otherBody, const Vector3& vSelf,
                        const Vector3& vOther, const std::vector<FoundContact>& contacts, bool flip) {
  Collision c;
  c.collider = &other;
  c.gameObject = other.gameObject();
  c.rigidbody = otherBody;
  c.transform = otherBody ? otherBody->transform() : other.transform();
  c.relativeVelocity = vOther - vSelf;
  c.contacts.reserve(contacts.size());
  for (const FoundContact& f : contacts)
    c.contacts.push_back({f.point, flip ? -f.normal : f.normal, f.separation, &self, &other});
  return c;
}

void SendCollision(Phase phase, Collider& self, const Collision& col) {
  Notify(self, HookOf(phase, false), [&](Behaviour& b) {
    switch (phase) {
      case Phase::Enter:
        b.OnCollisionEnter(col);
        break;
      case Phase::Stay:
        b.OnCollisionStay(col);
        break;
      case Phase::Exit:
        b.OnCollisionExit(col);
        break;
    }
  });
}

bool Registered(Collider* c) {
  return c && Access::rec(*c) != nullptr;
}

}  // namespace

void SendTriggerExit(Collider& a, Collider& b) {
  Ref<Collider> ra(&a), rb(&b);
  SendTrigger(Phase::Exit, a, b);
  if (ra && rb) SendTrigger(Phase::Exit, b, a);
}

uint8_t HooksHeard(ColliderRec& r, uint64_t step) {
  if (r.heardStep != step) {
    r.heardStep = step;
    r.heard = HooksTaken(*r.collider);
  }
  return r.heard;
}

void GatherContacts(WorldState& s) {
  s.found.clear();
  // A step finds a few dozen pairs, most of their points one after another: the pair of the
  // last point is tried first, then a scan; a map only once the list grows long.
  constexpr size_t kScanned = 32;
  std::map<PairKey, size_t> index;
  size_t last = 0;
  auto slot = [&](const PairKey& key) -> std::pair<size_t, bool> {
    const size_t n = s.found.size();
    if (last < n && s.found[last].key == key) return {last, false};
    if (n < kScanned) {
      for (size_t i = 0; i < n; ++i)
        if (s.found[i].key == key) return {i, false};
      return {n, true};
    }
    if (index.empty())
      for (size_t i = 0; i < n; ++i) index.emplace(s.found[i].key, i);
    auto [it, fresh] = index.try_emplace(key, n);
    return {it->second, fresh};
  };
  int manifolds = s.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    const ProxyTag* t0 = TagOf(m->getBody0());
    const ProxyTag* t1 = TagOf(m->getBody1());
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouching) continue;
      ColliderRec* c0 = Resolve(t0, pt.m_index0);
      ColliderRec* c1 = Resolve(t1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (!c0->body && !c1->body) continue;
      if (c0->trigger && c1->trigger) continue;
      if (c0->body && c0->body == c1->body) continue;
      if (!LayersCollide(s, c0->layer, c1->layer)) continue;
      bool swap = c1->id < c0->id;
      ColliderRec* a = swap ? c1 : c0;
      ColliderRec* b = swap ? c0 : c1;
      PairKey key{a->id, b->id, a->trigger || b->trigger};
      auto [at, fresh] = slot(key);
      last = at;
      if (fresh) {
        FoundPair fp;
        fp.key = key;
        fp.a = a;
        fp.b = b;
        s.found.push_back(std::move(fp));
      }
      if (key.trigger) continue;
      // Bullet's normal points from body1 to body0; the pair's points from b to a.
      Vector3 normal = FromBt(pt.m_normalWorldOnB);
      if (swap) normal = -normal;
      Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      s.found[at].contacts.push_back({point, normal, pt.getDistance()});
    }
  }
  std::sort(s.found.begin(), s.found.end(),
            [](const FoundPair& x, const FoundPair& y) { return x.key < y.key; });
}

void DispatchContacts(WorldState& s) {
  // Everything hooks need is copied out first: a hook may disable, destroy or add colliders,
  // which changes the records.
  std::vector<Event> events;
  events.reserve(s.found.size() + s.active.size());
  const uint64_t step = s.dispatcher.step;
  auto held = s.active.begin();  // both lists are in key order
  for (FoundPair& fp : s.found) {
    Event e;
    while (held != s.active.end() && held->first < fp.key) ++held;
    e.phase = held != s.active.end() && held->first == fp.key ? Phase::Stay : Phase::Enter;
    // A stay that no behaviour of either side takes changes nothing: the pair stays active.
    const uint8_t stay = HookOf(Phase::Stay, fp.key.trigger);
    if (e.phase == Phase::Stay && !(HooksHeard(*fp.a, step) & stay) && !(HooksHeard(*fp.b, step) & stay))
      continue;
    e.key = fp.key;
    FillSides(e, fp.a, fp.b);
    e.contacts = std::move(fp.contacts);
    events.push_back(std::move(e));
  }
  size_t fi = 0;  // both lists are in key order
  for (auto& [key, pair] : s.active) {
    while (fi < s.found.size() && s.found[fi].key < key) ++fi;
    if (fi < s.found.size() && s.found[fi].key == key) continue;
    Event e;
    e.phase = Phase::Exit;
    e.key = key;
    e.a = pair.a;
    e.b = pair.b;
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (a && Access::rec(*a) && Access::rec(*a)->body) {
      e.ra = Ref<Rigidbody>(Access::rec(*a)->body->rb);
      e.va = Access::rec(*a)->body->contactVelocity;
    }
    if (b && Access::rec(*b) && Access::rec(*b)->body) {
      e.rb = Ref<Rigidbody>(Access::rec(*b)->body->rb);
      e.vb = Access::rec(*b)->body->contactVelocity;
    }
    events.push_back(std::move(e));
  }
  s.found.clear();

  for (Event& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (e.phase == Phase::Exit) {
      auto it = s.active.find(e.key);
      if (it == s.active.end()) continue;  // already ended by a disable or destroy
      s.active.erase(it);
      if (!a || !b) continue;
    } else {
      if (!Registered(a) || !Registered(b)) continue;
      if (e.phase == Phase::Enter) {
        if (!s.active.emplace(e.key, ActivePair{e.a, e.b}).second) continue;
      } else if (!s.active.count(e.key)) {
        continue;
      }
    }
    // Between the two sides, a hook may have ended the pair (then the exit went out already)
    // or destroyed a collider.
    auto stillOn = [&] {
      if (!e.a || !e.b) return false;
      return e.phase == Phase::Exit || s.active.count(e.key) > 0;
    };
    if (e.key.trigger) {
      SendTrigger(e.phase, *a, *b);
      if (stillOn()) SendTrigger(e.phase, *b, *a);
    } else {
      // The record is built only for a side that someone hears it on.
      const uint8_t hook = HookOf(e.phase, false);
      if (Listens(*a, hook))
        SendCollision(e.phase, *a, MakeCollision(*a, *b, e.rb.get(), e.va, e.vb, e.contacts, false));
      if (stillOn() && Listens(*b, hook))
        SendCollision(e.phase, *b, MakeCollision(*b, *a, e.ra.get(), e.vb, e.va, e.contacts, true));
    }
  }
}

}  // namespace platform::physics_detail
