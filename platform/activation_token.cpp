// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland client of a few requests that asks the compositor for an xdg-activation token.
// libwayland-client is loaded with dlopen (a session without Wayland needs nothing), and the two
// interfaces are described here as the protocol file gives them, so no generated code is needed.
#include "platform/activation_token.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace talvenor {

namespace {

// The layout libwayland-client's wl_message and wl_interface have had since 1.0.
struct WlInterface;
// One request or event: the signature holds one letter per argument (u unsigned integer, o object,
// s string, n new object), and types holds one entry per argument.
struct WlMessage {
    const char* name;
    const char* signature;
    const WlInterface* const* types;
};
struct WlInterface {
    const char* name;
    int version;
    int nMethods;
    const WlMessage* methods;
    int nEvents;
    const WlMessage* events;
};

// Two entries cover the longest signatures that use it, "uo" and "so"; a request with three
// arguments would need a longer array.
constexpr const WlInterface* kNoTypes[] = {nullptr, nullptr};
extern const WlInterface kTokenInterface;
constexpr const WlInterface* kNewToken[] = {&kTokenInterface};

// xdg_activation_token_v1: set_serial, set_app_id, set_surface, commit, destroy; event done.
constexpr WlMessage kTokenRequests[] = {
    {"set_serial", "uo", kNoTypes}, {"set_app_id", "s", kNoTypes}, {"set_surface", "o", kNoTypes},
    {"commit", "", kNoTypes},       {"destroy", "", kNoTypes},
};
constexpr WlMessage kTokenEvents[] = {{"done", "s", kNoTypes}};
// The counts 5 and 1 must match the lengths of the two tables, since nothing derives them.
constexpr WlInterface kTokenInterface = {
    "xdg_activation_token_v1", 1, 5, kTokenRequests, 1, kTokenEvents};

// xdg_activation_v1: destroy, get_activation_token, activate.
constexpr WlMessage kActivationRequests[] = {{"destroy", "", kNoTypes},
                                             {"get_activation_token", "n", kNewToken},
                                             {"activate", "so", kNoTypes}};
constexpr WlInterface kActivationInterface = {"xdg_activation_v1", 1, 3,
                                              kActivationRequests, 0, nullptr};

constexpr uint32_t kGetRegistry = 1;  // wl_display
constexpr uint32_t kBind = 0;         // wl_registry
// A request's number is its position in its table above: get_activation_token is the second entry,
// so 1, and commit the fourth, so 3. Reordering a table changes what is sent.
constexpr uint32_t kDestroyActivation = 0, kGetToken = 1;
constexpr uint32_t kSetAppId = 1, kCommit = 3, kDestroyToken = 4;
constexpr uint32_t kMarshalDestroy = 1;  // WL_MARSHAL_FLAG_DESTROY
constexpr int kRoundtrips = 3;           // the token is made when the commit arrives

// Never defined, as it is only handled by pointer; it stands for the display connection as well as
// for the objects made on it.
struct Proxy;
struct Wayland {
    Proxy* (*connect)(const char*) = nullptr;
    void (*disconnect)(Proxy*) = nullptr;
    int (*roundtrip)(Proxy*) = nullptr;
    // Takes the object, the request number, the interface of the object to be created (or null),
    // its version and flags, then the request's arguments in signature order. A new object's place
    // among them is filled with nullptr.
    Proxy* (*marshal)(Proxy*, uint32_t, const WlInterface*, uint32_t, uint32_t, ...) = nullptr;
    int (*addListener)(Proxy*, void (**)(), void*) = nullptr;
    void (*destroy)(Proxy*) = nullptr;
    uint32_t (*version)(Proxy*) = nullptr;
    const WlInterface* registryInterface = nullptr;

    bool Load(void* lib) {
        // The cast takes its type from the field, so each field's declaration must agree with the
        // library's function; nothing checks that.
        auto get = [lib](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(lib, name));
            return f != nullptr;
        };
        registryInterface = static_cast<const WlInterface*>(dlsym(lib, "wl_registry_interface"));
        return get(connect, "wl_display_connect") && get(disconnect, "wl_display_disconnect") &&
               get(roundtrip, "wl_display_roundtrip") && get(marshal, "wl_proxy_marshal_flags") &&
               get(addListener, "wl_proxy_add_listener") && get(destroy, "wl_proxy_destroy") &&
               get(version, "wl_proxy_get_version") && registryInterface != nullptr;
    }
};

// The listeners write here through their data pointer. It lives on AskCompositor's stack, so the
// objects that refer to it are destroyed before that function returns.
struct Session {
    Proxy* registry = nullptr;
    uint32_t nActivation = 0;  // the global's name, 0 until the registry tells it
    std::string token;
    bool bDone = false;
};

// Runs once for each global the compositor announces. The version offered is ignored because the
// bind asks for version 1, the lowest there is.
void OnGlobal(void* data, Proxy*, uint32_t nName, const char* pszInterface, uint32_t) {
    auto* s = static_cast<Session*>(data);
    if (std::string(pszInterface) == kActivationInterface.name) s->nActivation = nName;
}
// Does nothing but must exist: libwayland aborts the process when an event arrives whose listener
// entry is null.
void OnGlobalRemove(void*, Proxy*, uint32_t) {}
void OnDone(void* data, Proxy*, const char* pszToken) {
    auto* s = static_cast<Session*>(data);
    s->token = pszToken != nullptr ? pszToken : "";
    // Kept apart from the token, so that an empty answer also ends the wait.
    s->bDone = true;
}

// Listener tables as libwayland reads them: an array of function pointers in event order.
struct RegistryListener {
    void (*global)(void*, Proxy*, uint32_t, const char*, uint32_t);
    void (*globalRemove)(void*, Proxy*, uint32_t);
};
struct TokenListener {
    void (*done)(void*, Proxy*, const char*);
};
// libwayland keeps the pointer to a listener table rather than a copy, so both tables have static
// storage.
constexpr RegistryListener kRegistryListener = {OnGlobal, OnGlobalRemove};
constexpr TokenListener kTokenListener = {OnDone};

template <typename Listener>
void (**Callbacks(const Listener& l))() {
    return reinterpret_cast<void (**)()>(const_cast<Listener*>(&l));
}

std::string AskCompositor(const Wayland& wl, Proxy* display, const std::string& appId) {
    Session s;
    s.registry =
        wl.marshal(display, kGetRegistry, wl.registryInterface, wl.version(display), 0, nullptr);
    if (s.registry == nullptr) return "";
    wl.addListener(s.registry, Callbacks(kRegistryListener), &s);
    // The globals are announced before this round trip completes, so a name still 0 means the
    // compositor does not offer activation.
    if (wl.roundtrip(display) < 0 || s.nActivation == 0) {
        wl.destroy(s.registry);
        return "";
    }
    // The bind request carries the global's name, then the interface name and version, then the
    // new object's place.
    Proxy* activation = wl.marshal(s.registry, kBind, &kActivationInterface, 1, 0, s.nActivation,
                                   kActivationInterface.name, 1u, nullptr);
    Proxy* token = activation != nullptr
                       ? wl.marshal(activation, kGetToken, &kTokenInterface, 1, 0, nullptr)
                       : nullptr;
    if (token != nullptr) {
        // Attached before the round trips below, which are what deliver the done event.
        wl.addListener(token, Callbacks(kTokenListener), &s);
        wl.marshal(token, kSetAppId, nullptr, 1, 0, appId.c_str());
        wl.marshal(token, kCommit, nullptr, 1, 0);
        for (int i = 0; i < kRoundtrips && !s.bDone; ++i)
            if (wl.roundtrip(display) < 0) break;
        wl.marshal(token, kDestroyToken, nullptr, 1, kMarshalDestroy);
    }
    if (activation != nullptr)
        wl.marshal(activation, kDestroyActivation, nullptr, 1, kMarshalDestroy);
    // wl_registry has no destroy request, so only the client's side is released.
    wl.destroy(s.registry);
    wl.roundtrip(display);  // the destroys reach the compositor before the connection goes
    // With no answer the token is still empty, which the check refuses, so the result is "" either
    // way.
    return IsActivationToken(s.token) ? s.token : "";
}

}  // namespace

bool IsActivationToken(std::string_view token) {
    if (token.empty() || token.size() > kMaxActivationToken) return false;
    for (const char c : token) {
        const bool bAlnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // The hyphen is an ordinary character in this list, not a range: "ab-1" passes and "a b"
        // is refused for its space.
        if (!bAlnum && std::string_view("._~+/=:-").find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::string TakeActivationToken(const std::string& appId) {
    if (const char* launcher = std::getenv("XDG_ACTIVATION_TOKEN")) {
        // Copied first, because unsetenv may invalidate the pointer getenv returned.
        const std::string token = launcher;
        // Removed even when the token is then refused, so that neither a later call nor a child
        // process picks it up again. A refused token falls through to asking the compositor.
        unsetenv("XDG_ACTIVATION_TOKEN");
        if (IsActivationToken(token)) return token;
    }
    // Given null, wl_display_connect falls back to a default socket name when this variable is
    // unset; returning here avoids that attempt and loading the library.
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display == nullptr || *display == '\0') return "";
    void* lib = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (lib == nullptr) return "";
    std::string token;
    Wayland wl;
    if (wl.Load(lib)) {
        if (Proxy* connection = wl.connect(nullptr)) {
            token = AskCompositor(wl, connection, appId);
            wl.disconnect(connection);
        }
    }
    // The function pointers in wl are dead from here on; the token is a string of its own and
    // outlives the library.
    dlclose(lib);
    return token;
}

}  // namespace talvenor
