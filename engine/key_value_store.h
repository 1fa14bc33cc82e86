#pragma once
// The device key-value store: string keys with integer, float or string values. Reading a
// key that is absent, or that holds another type, gives the default the caller passes.

#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual bool hasKey(std::string_view key) = 0;
    virtual int getInt(std::string_view key, int defaultValue) = 0;
    virtual float getFloat(std::string_view key, float defaultValue) = 0;
    virtual std::string getString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    /// Copies the value of `from`, whatever its type, to `to`; false when `from` is absent
    /// or the copy cannot be stored.
    virtual bool copyKey(std::string_view from, std::string_view to) = 0;
    /// True when both keys are present and hold the same value of the same type.
    virtual bool sameValue(std::string_view a, std::string_view b) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    /// Why what is written is not kept (the store cannot be opened or written); empty while
    /// it is.
    virtual std::string_view savingProblem() const { return {}; }
};

}  // namespace engine
