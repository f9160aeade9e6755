#pragma once

#include <sys/types.h>

#include "files/byte_coding.h"
#include "files/file_result.h"

namespace ardevo {

// Writes all of `bytes` at `offset` of an open file, however the system splits the write.
FileResult WriteAllAt(int fd, ByteSpan bytes, off_t offset);

// Waits until what was written to the file (or folder) is on the disk.
FileResult FlushToDisk(int fd);

// The same for a folder, making a rename or a removal in it durable; a file system that cannot
// flush a folder says so with EINVAL and is let through.
FileResult FlushFolderToDisk(int fd);

// The whole content of an open regular file, read from its start.
FileResult ReadAllOf(int fd, Bytes& bytes);

// Makes sure the disk holds room for `size` bytes of the file, without changing its length or
// a byte of it, so that a full disk or a quota refuses a rewrite before it has begun. A file
// system that cannot reserve is let through: its writes still come before any cut.
FileResult ReserveSpace(int fd, std::uint64_t size);

// Replaces an open file's content where it lies: room reserved first, the new bytes written
// over the old, the file cut to their length only then, and flushed. A failure never leaves it
// shorter than the bytes written; a kill midway leaves old and new bytes mixed (see
// write_guard.h).
FileResult RewriteInPlace(int fd, ByteSpan bytes);

}  // namespace ardevo
