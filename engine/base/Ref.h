#pragma once

#include <utility>
#include <vector>

namespace engine {

// Base of every object the engine shares: intrusive reference counting. A new object starts with
// one reference owned by its creator; `autorelease` hands that reference to the pool, which drops it
// at the end of the frame unless someone retained the object meanwhile.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount; }

protected:
    Ref() = default;

private:
    unsigned referenceCount = 1;
};

// Holds autoreleased objects until `clear`, which the director calls once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far; objects autoreleased while clearing wait for the next clear.
    void clear();
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects;
};

// An owning reference outside the scene graph: retains on construction, releases on destruction.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : pointer(object) { retainPointer(); }
    RefPtr(const RefPtr& other) : pointer(other.pointer) { retainPointer(); }
    RefPtr(RefPtr&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
    ~RefPtr() { releasePointer(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(pointer, other.pointer);
        return *this;
    }

    T* get() const { return pointer; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }
    explicit operator bool() const { return pointer != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(pointer, other.pointer); }

private:
    void retainPointer() {
        if (pointer)
            pointer->retain();
    }
    void releasePointer() {
        if (pointer)
            pointer->release();
    }

    T* pointer = nullptr;
};

} // namespace engine
