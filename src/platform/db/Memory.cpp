/*
 * Raises the allocator's trim and mapping thresholds once, through mallopt.
 */
#include "platform/db/Memory.h"

#include <malloc.h>

namespace db {

void keepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

} // namespace db
