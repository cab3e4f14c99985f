/*
 * Starts ENet on the first call, from whichever thread, and remembers the result, so a failed
 * start is not retried.
 */
#include "netservice/transport/EnetLibrary.h"

#include <cstdlib>
#include <mutex>

namespace netservice {

bool EnsureEnetInitialized() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (ok) std::atexit(enet_deinitialize);
    });
    return ok;
}

}  // namespace netservice
