// A value that every world keeps its own copy of: what a single-process engine keeps in
// a static (a singleton's instance, a multicast event, a per-class setting).
#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

class World;

namespace detail {
struct SlotBase {
    virtual ~SlotBase() = default;
};
template <class T>
struct Slot final : SlotBase {
    explicit Slot(const T& v) : value(v) {}
    T value;
};
// Slot numbers are handed out while static initialisers run; they never change after.
std::size_t NextWorldLocalIndex();
World& CurrentWorldOrDie();
SlotBase*& WorldSlot(World& w, std::size_t index);
}  // namespace detail

template <class T>
class WorldLocal {
public:
    WorldLocal() : index_(detail::NextWorldLocalIndex()) {}
    explicit WorldLocal(T initial) : index_(detail::NextWorldLocalIndex()), initial_(std::move(initial)) {}
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    // The current world's value.
    T& get() const { return in(detail::CurrentWorldOrDie()); }
    T& in(World& w) const {
        detail::SlotBase*& slot = detail::WorldSlot(w, index_);
        if (!slot) slot = new detail::Slot<T>(initial_);
        return static_cast<detail::Slot<T>*>(slot)->value;
    }

    operator T&() const { return get(); }
    T& operator*() const { return get(); }
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>) return get();
        else return &get();
    }
    WorldLocal& operator=(const T& v) {
        get() = v;
        return *this;
    }

private:
    std::size_t index_;
    T initial_{};
};

}  // namespace engine
