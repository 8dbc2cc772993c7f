// Whether Quendral runs on one particular version of Windows.
#pragma once

#include "platform.h"

#include <functional>

namespace OSversion {

// The version query the probes ask; tests hand in their own records through it.
using VersionQuery = std::function<int(platform::OsVersionInfo&)>;
void setVersionQuery(VersionQuery query);

// The three versions that once closed a finished batch file's console. The program now asks only
// IsNTFamily (every NT-family Windows closes it); the three stay as the probes they are, tested.
bool IsWinNT4();
bool IsWin2000();
bool IsWinXP();
// Any Windows of the NT family, which closes a batch file's console when the file ends.
bool IsNTFamily();

} // namespace OSversion
