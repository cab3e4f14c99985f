// The replication stream of one network view for one tick: the owner writes values in
// order, every copy reads them back in the same order.
#pragma once
#include <cstddef>

#include "netservice/client/WireTypes.h"

namespace netservice {

class Stream {
public:
    explicit Stream(bool writing) : writing(writing) {}
    Stream(ValueArray received) : writing(false), values(std::move(received)) {}

    bool isWriting() const { return writing; }
    bool isReading() const { return !writing; }

    template <class T> void SendNext(const T& v) { values.push_back(ToValue(v)); }
    void SendNext(Value v) { values.push_back(std::move(v)); }
    // The next value; Null once the stream has no more.
    Value ReceiveNext() { return read < values.size() ? values[read++] : Value(); }
    // The next value as T; false (and `out` untouched) when it is missing or of another type.
    template <class T> bool ReceiveNext(T& out) {
        if (read >= values.size()) return false;
        return FromValue(values[read++], out);
    }

    size_t Count() const { return values.size(); }
    const ValueArray& Values() const { return values; }
    ValueArray& Values() { return values; }

private:
    bool writing;
    ValueArray values;
    size_t read = 0;
};

}  // namespace netservice
