#pragma once

#include <cstddef>
#include <utility>

namespace Keelson {

// A counted reference to a PDFRCObject (or any type with addRef() and release()). Taking a
// pointer, copying and assigning add a reference; destruction and reset() release it.
template <typename T> class PDFSmartPtr {
public:
    PDFSmartPtr() noexcept = default;
    PDFSmartPtr(std::nullptr_t) noexcept {}
    explicit PDFSmartPtr(T* object) noexcept : ptr_(object) { acquire(); }
    PDFSmartPtr(const PDFSmartPtr& other) noexcept : ptr_(other.ptr_) { acquire(); }
    PDFSmartPtr(PDFSmartPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <typename U> PDFSmartPtr(const PDFSmartPtr<U>& other) noexcept : ptr_(other.get()) {
        acquire();
    }
    ~PDFSmartPtr() { reset(); }

    PDFSmartPtr& operator=(const PDFSmartPtr& other) noexcept {
        if (ptr_ != other.ptr_) {
            PDFSmartPtr copy(other);
            swap(copy);
        }
        return *this;
    }
    PDFSmartPtr& operator=(PDFSmartPtr&& other) noexcept {
        PDFSmartPtr moved(std::move(other));
        swap(moved);
        return *this;
    }

    // Releases the held object, if any, and clears the pointer.
    void reset() noexcept {
        if (T* old = std::exchange(ptr_, nullptr))
            old->release();
    }
    // Holds object instead of the current one (adding a reference to it).
    void reset(T* object) noexcept {
        PDFSmartPtr next(object);
        swap(next);
    }

    T* get() const noexcept { return ptr_; }
    T* operator->() const noexcept { return ptr_; }
    T& operator*() const noexcept { return *ptr_; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    bool empty() const noexcept { return ptr_ == nullptr; }

    void swap(PDFSmartPtr& other) noexcept { std::swap(ptr_, other.ptr_); }

    friend bool operator==(const PDFSmartPtr& a, const PDFSmartPtr& b) noexcept {
        return a.ptr_ == b.ptr_;
    }

private:
    void acquire() noexcept {
        if (ptr_)
            ptr_->addRef();
    }

    T* ptr_ = nullptr;
};

} // namespace Keelson
