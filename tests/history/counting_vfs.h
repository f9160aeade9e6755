#pragma once

#include <sqlite3.h>

#include <functional>

namespace ardevo::testing {

// SQLite's own VFS with a hook before every call that changes a file of the database (write,
// truncate, sync, for the database, its journal and its WAL alike): the tests count the
// changes of a drill, then kill the process at each in turn. Named "ardevo-counting".
inline std::function<void()> BeforeDatabaseChange;

namespace counting_vfs {

struct File {
    const sqlite3_io_methods* methods;
    sqlite3_file* real;  // the default VFS's file, stored right after this one
};

inline sqlite3_vfs* Base() {
    static sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    return base;
}
inline sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}
inline void Changing() {
    if (BeforeDatabaseChange)
        BeforeDatabaseChange();
}

inline int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
inline int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
inline int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    Changing();
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Changing();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
inline int Sync(sqlite3_file* f, int flags) {
    Changing();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
inline int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
inline int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
inline int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
inline int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
inline int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
inline int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
inline int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
inline int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// No memory-mapped pages: every change then goes through Write.
inline int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
inline int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

inline const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

inline int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<File*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    const int opened = Base()->xOpen(Base(), name, shim->real, flags, outFlags);
    shim->methods = shim->real->pMethods ? &kMethods : nullptr;
    return opened;
}
inline int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    Changing();
    return Base()->xDelete(Base(), name, syncDir);
}

}  // namespace counting_vfs

// Registers the VFS once (not as the default) and gives its name.
inline const char* CountingVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs made = *counting_vfs::Base();
        made.szOsFile = static_cast<int>(sizeof(counting_vfs::File)) + made.szOsFile;
        made.zName = "ardevo-counting";
        made.pNext = nullptr;
        made.xOpen = counting_vfs::Open;
        made.xDelete = counting_vfs::Delete;
        return made;
    }();
    static const int registered = sqlite3_vfs_register(&vfs, 0);
    (void)registered;
    return vfs.zName;
}

}  // namespace ardevo::testing
