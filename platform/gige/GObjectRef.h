#pragma once

#include <glib-object.h>

#include <utility>

namespace Hv::Gige
{

// Owns one reference of a GObject, so that no early return or exception leaks
// a library object.
template <typename T> class GObjectRef
{
public:
    GObjectRef() = default;
    // Takes over a reference the caller owns.
    explicit GObjectRef(T* object) : _object(object) {}
    GObjectRef(const GObjectRef& other) : _object(other._object)
    {
        if (_object != nullptr)
            g_object_ref(_object);
    }
    GObjectRef(GObjectRef&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    GObjectRef& operator=(GObjectRef other) noexcept
    {
        std::swap(_object, other._object);
        return *this;
    }
    ~GObjectRef() { Reset(); }

    // Adds a reference to an object the caller only borrows.
    static GObjectRef Share(T* object)
    {
        if (object != nullptr)
            g_object_ref(object);
        return GObjectRef(object);
    }

    T* Get() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }
    // Hands the reference over to the caller.
    T* Release() { return std::exchange(_object, nullptr); }
    void Reset()
    {
        if (T* object = std::exchange(_object, nullptr))
            g_object_unref(object);
    }

private:
    T* _object = nullptr;
};

} // namespace Hv::Gige
