// Remote-call handlers: per component class, a table of wire name -> member function with
// who may call it. The argument types of a call choose among handlers of the same name;
// a call that names no handler, or comes from someone not allowed, is refused and logged.
//
//   NETWORK_RPCS(CharacterMotor) {                       // in CharacterMotor.cpp
//       t.Rpc("DamageRPC", &CharacterMotor::DamageRPC, RpcCaller::Anyone);
//       t.Rpc("UpdateHP", &CharacterMotor::UpdateHP, RpcCaller::Owner);
//   }
#pragma once
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "netservice/client/NetworkMessageInfo.h"
#include "netservice/client/WireTypes.h"

namespace netservice {

// Who may call a handler; anyone else's call is dropped before it reaches the game.
enum class RpcCaller : uint8_t {
    Owner,         // the owner of the view the call is on
    MasterClient,  // the room's master client
    Anyone,
};

struct RpcHandler {
    std::string name;
    std::vector<ValueType> params;
    RpcCaller caller = RpcCaller::Anyone;
    std::function<void(engine::Component*, const ValueArray&, const NetworkMessageInfo&)> invoke;
};

namespace RpcRegistry {
void Add(const engine::TypeInfo* type, RpcHandler handler);
// The handlers of a type and its bases, most derived first.
std::vector<const RpcHandler*> Find(const engine::TypeInfo& type, const std::string& name);
bool Matches(const RpcHandler& h, const ValueArray& args);
}  // namespace RpcRegistry

namespace detail {
template <class... A> struct LastIsInfo : std::false_type {};
template <class A> struct LastIsInfo<A> : std::is_same<WireDecay<A>, NetworkMessageInfo> {};
template <class A, class B, class... R> struct LastIsInfo<A, B, R...> : LastIsInfo<B, R...> {};
}  // namespace detail

template <class T>
class RpcTable {
public:
    // A handler takes wire-typed arguments, optionally followed by `const NetworkMessageInfo&`.
    template <class... A>
    RpcTable& Rpc(const char* name, void (T::*method)(A...), RpcCaller caller) {
        using Args = std::tuple<WireDecay<A>...>;
        constexpr size_t n = sizeof...(A);
        constexpr bool withInfo = detail::LastIsInfo<A...>::value;
        RpcHandler h;
        h.name = name;
        h.caller = caller;
        constexpr size_t wireCount = withInfo ? n - 1 : n;
        AddParams<Args>(h.params, std::make_index_sequence<wireCount>{});
        h.invoke = [method](engine::Component* c, const ValueArray& args, const NetworkMessageInfo& info) {
            Call<Args, withInfo>(static_cast<T*>(c), method, args, info, std::make_index_sequence<wireCount>{});
        };
        RpcRegistry::Add(&T::StaticType(), std::move(h));
        return *this;
    }

private:
    template <class Args, size_t... I>
    static void AddParams(std::vector<ValueType>& out, std::index_sequence<I...>) {
        (out.push_back(WireType<std::tuple_element_t<I, Args>>::type), ...);
    }
    template <class Args, bool withInfo, class M, size_t... I>
    static void Call(T* self, M method, const ValueArray& args, const NetworkMessageInfo& info, std::index_sequence<I...>) {
        Args values;
        (FromValue(args[I], std::get<I>(values)), ...);
        if constexpr (withInfo) (self->*method)(std::get<I>(values)..., info);
        else (self->*method)(std::get<I>(values)...);
    }
};

}  // namespace netservice

#define NETWORK_RPCS(T)                                                                          \
    static void T##_DescribeRpcs(::netservice::RpcTable<T>&);                                    \
    [[maybe_unused]] static const bool T##_rpcsRegistered = [] {                                 \
        ::netservice::RpcTable<T> table;                                                         \
        T##_DescribeRpcs(table);                                                                 \
        return true;                                                                             \
    }();                                                                                         \
    static void T##_DescribeRpcs([[maybe_unused]] ::netservice::RpcTable<T>& t)
