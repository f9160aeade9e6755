#pragma once

#include <sys/types.h>

#include "files/byte_coding.h"
#include "files/file_result.h"

namespace ardevo {

// Writes all of `bytes` at `offset` of an open file, however the system splits the write.
FileResult WriteAllAt(int fd, ByteSpan bytes, off_t offset);

// Waits until what was written to the file (or folder) is on the disk.
FileResult FlushToDisk(int fd);

}  // namespace ardevo
