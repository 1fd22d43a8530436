// Whether a name an export would write to is the open file itself, which is
// never written.
#pragma once

#include <string>

namespace tavik {

// True when `target` names the file `source` names: the same file on the same
// device (a hard link, a symbolic link, another spelling of the path), or the
// same canonical path.
bool IsSameFile(const std::string& source, const std::string& target);

}  // namespace tavik
