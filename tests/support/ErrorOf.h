#pragma once
// The number of the run-time error a call raises; 0 when it raises none.
#include "platform/vb/Error.h"

namespace testsupport {

inline int errorOf(auto&& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace testsupport
