// A Windows version record handed to the version probes for one scope, in place of the real query.
#pragma once

#include "OSversion.h"

#include <cstdint>

// Hands the probes one version record and the given answer of the query, until the scope ends.
class RecordedVersion {
public:
    RecordedVersion(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor,
                    int answer = 1) {
        OSversion::setVersionQuery([=](platform::OsVersionInfo& info) {
            info.platformId = platformId;
            info.majorVersion = major;
            info.minorVersion = minor;
            return answer;
        });
    }
    ~RecordedVersion() { OSversion::setVersionQuery(nullptr); }
    RecordedVersion(const RecordedVersion&) = delete;
    RecordedVersion& operator=(const RecordedVersion&) = delete;
};
