#pragma once
// Weak references between objects. Every scene object and component owns a slot in one
// process-wide table; a Ref stores the slot and the serial number the target had when the Ref
// was made. Once the target is destroyed its slot's serial changes, so the Ref reads as empty
// and never touches freed memory, even across worlds.
#include <cstdint>
#include <vector>

namespace engine {

class Tracked {
public:
    Tracked();
    // A copy is a new thing with an identity of its own.
    Tracked(const Tracked&);
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked();

    std::uint32_t slot() const { return slot_; }
    std::uint64_t serial() const { return serial_; }

private:
    std::uint32_t slot_;
    std::uint64_t serial_;
};

namespace detail {
struct Slot {
    Tracked* target = nullptr;
    std::uint64_t serial = 0;
};
std::vector<Slot>& slots();
} // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = target->slot();
            serial_ = target->serial();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (serial_ == 0) return nullptr;
        const detail::Slot& s = detail::slots()[slot_];
        return s.serial == serial_ ? static_cast<T*>(s.target) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Two refs are equal when they were made from the same target, alive or not.
    bool operator==(const Ref& other) const {
        return slot_ == other.slot_ && serial_ == other.serial_;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { *this = Ref(); }

private:
    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

} // namespace engine
