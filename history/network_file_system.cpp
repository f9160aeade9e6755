#include "history/network_file_system.h"

#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace ardevo {

std::optional<std::int64_t> StatfsType(const std::filesystem::path& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0)
        return std::nullopt;
    // f_type is signed on some ABIs: the magic numbers are 32-bit values.
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(info.f_type));
}

bool IsNetworkFileSystem(std::int64_t type) {
    static constexpr std::array<std::int64_t, 12> kShared = {
        kNfsType,    // NFS
        0x517B,      // SMB
        kCifsType,   // CIFS
        0xFE534D42,  // SMB2
        0x5346414F,  // AFS
        0x6B414653,  // kAFS
        0x73757245,  // Coda
        0x564C,      // NCP
        0x01021997,  // 9P (v9fs)
        0x00C36400,  // Ceph
        0x0BD00BD0,  // Lustre
        0x01161970,  // GFS2
    };
    return std::ranges::find(kShared, type) != kShared.end();
}

}  // namespace ardevo
