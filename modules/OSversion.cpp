// Whether Quendral runs on one particular version of Windows.
#include "OSversion.h"

namespace OSversion {

namespace {

constexpr std::uint32_t kRecordSize = 148;
constexpr std::uint32_t kPlatformNt = 2;

VersionQuery& currentQuery() {
    static VersionQuery query = platform::queryOsVersion;
    return query;
}

// Asks anew on every call; a query that does not answer exactly 1 matches nothing.
bool isNt(std::optional<std::uint32_t> major, std::optional<std::uint32_t> minor) {
    platform::OsVersionInfo info;
    info.size = kRecordSize;
    if (currentQuery()(info) != 1)
        return false;
    return info.platformId == kPlatformNt && (!major || info.majorVersion == *major) &&
           (!minor || info.minorVersion == *minor);
}

} // namespace

void setVersionQuery(VersionQuery query) {
    currentQuery() = query ? std::move(query) : VersionQuery(platform::queryOsVersion);
}

bool IsWinNT4() {
    return isNt(4, std::nullopt);
}
bool IsWin2000() {
    return isNt(5, 0);
}
bool IsWinXP() {
    return isNt(5, 1);
}
bool IsNTFamily() {
    return isNt(std::nullopt, std::nullopt);
}

} // namespace OSversion
