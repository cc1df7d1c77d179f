#include "startup/Estado.h"

namespace q {

Estado& estado()
{
    static Estado instance;
    return instance;
}

} // namespace q
