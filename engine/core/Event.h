// Multicast events. Handlers may subscribe or unsubscribe others (or themselves) while
// the event is raised; handlers added during a raise first run on the next raise.
// A subscription tied to an object ends when that object is destroyed.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler fn) { return Add(std::move(fn), nullptr); }
    // Ends by itself when `owner` is destroyed.
    SubscriptionId Subscribe(Object* owner, Handler fn) { return Add(std::move(fn), owner); }
    template <class C>
    SubscriptionId Subscribe(C* owner, void (C::*method)(Args...)) {
        return Add([owner, method](Args... a) { (owner->*method)(a...); }, owner);
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& e : entries_)
            if (e->id == id) e->removed = true;
        Compact();
    }
    // Drops every subscription tied to `owner`.
    void Unsubscribe(Object* owner) {
        if (!owner) return;
        for (auto& e : entries_)
            if (e->tiedToOwner && e->owner.lock().get() == owner->anchor().get()) e->removed = true;
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            std::shared_ptr<Entry> e = entries_[i];  // keeps the handler alive if it unsubscribes itself
            if (e->removed) continue;
            if (e->tiedToOwner) {
                auto a = e->owner.lock();
                if (!a || !a->object) {
                    e->removed = true;
                    continue;
                }
            }
            e->fn(args...);
        }
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    std::size_t count() const {
        std::size_t n = 0;
        for (auto& e : entries_)
            if (!e->removed) ++n;
        return n;
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler fn;
        std::weak_ptr<ObjectAnchor> owner;
        bool tiedToOwner = false;
        bool removed = false;
    };

    SubscriptionId Add(Handler fn, Object* owner) {
        auto e = std::make_shared<Entry>();
        e->id = ++lastId_;
        e->fn = std::move(fn);
        if (owner) {
            e->owner = owner->anchor();
            e->tiedToOwner = true;
        }
        entries_.push_back(std::move(e));
        return lastId_;
    }
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    SubscriptionId lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
