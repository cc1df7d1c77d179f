#pragma once
// Record sets of many rows are built and dropped over and over (lists reloaded, look-ups repeated).
// By default the allocator hands the memory of a dropped set back to the system and the next set
// takes it again page by page, each page a fault; kept, it is reused as it is.

namespace db {

// Keeps freed memory (up to 128 MB above what is in use) for reuse, and takes blocks of up to
// 32 MB from it rather than mapping each on its own. Once, at the program's start.
void keepFreedMemory();

} // namespace db
