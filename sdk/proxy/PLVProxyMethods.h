#pragma once
// The table that routes a Java interface call to the proxy operation of the same name. Each
// proxy lists its interface methods once; Invoke looks the name up and reads the arguments
// with the Java types the interface declares.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/java/JavaProxy.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

template <typename Proxy>
struct PLVProxyMethod {
  std::string_view name;
  std::size_t argumentCount;
  void (*run)(Proxy& self, const engine::ProxyArgs& args);
};

/// The methods of the advertisement callback interface, the same for the banner, interstitial
/// and rewarded proxies.
template <typename Proxy>
constexpr std::array<PLVProxyMethod<Proxy>, 7> AdCallbackMethods() {
  using Method = PLVProxyMethod<Proxy>;
  return {{
      Method{"onClosed", 0, [](Proxy& p, const engine::ProxyArgs&) { p.onClosed(); }},
      Method{"onClicked", 0, [](Proxy& p, const engine::ProxyArgs&) { p.onClicked(); }},
      Method{"onSkip", 0, [](Proxy& p, const engine::ProxyArgs&) { p.onSkip(); }},
      Method{"onLoaded", 0, [](Proxy& p, const engine::ProxyArgs&) { p.onLoaded(); }},
      Method{"onLoadFail", 2, [](Proxy& p, const engine::ProxyArgs& a) { p.onLoadFail(a.Int(0), a.String(1)); }},
      Method{"onShow", 0, [](Proxy& p, const engine::ProxyArgs&) { p.onShow(); }},
      Method{"onShowFail", 2, [](Proxy& p, const engine::ProxyArgs& a) { p.onShowFail(a.Int(0), a.String(1)); }},
  }};
}

/// `base` followed by `extra` (an interface that extends another).
template <typename Proxy, std::size_t N, typename... Extra>
constexpr std::array<PLVProxyMethod<Proxy>, N + sizeof...(Extra)> WithMethods(
    const std::array<PLVProxyMethod<Proxy>, N>& base, Extra... extra) {
  std::array<PLVProxyMethod<Proxy>, N + sizeof...(Extra)> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = base[i];
  std::size_t next = N;
  ((out[next++] = extra), ...);
  return out;
}

/// Runs the method called `method`; a name or argument count the interface does not have
/// (another SDK version) is logged and answered with null, which Java reads as void.
template <typename Proxy, std::size_t N>
engine::JavaValue DispatchProxyCall(Proxy& self, std::string_view proxyName,
                                    const std::array<PLVProxyMethod<Proxy>, N>& methods,
                                    std::string_view method, const engine::ProxyArgs& args) {
  for (const auto& entry : methods) {
    if (entry.name == method && entry.argumentCount == args.Size()) {
      entry.run(self, args);
      return {};
    }
  }
  PLVDebugger::LogError(std::string(proxyName) + " has no method " + std::string(method) +
                        " taking " + std::to_string(args.Size()) + " arguments");
  return {};
}

}  // namespace Palvo
