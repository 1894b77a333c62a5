#pragma once
#include <QString>

namespace Paths {
// The path of an existing file or folder whose name may differ in letter case from the one asked
// for: files that other programs wrote on Windows ("SK/numivo.ini" for "sk/Numivo.ini"). A path
// that exists as given is returned as it is; otherwise each part not found exactly is looked up
// among the entries of its folder ignoring case. Where several entries match, the one spelt
// exactly wins, else none does. "" when nothing matches.
QString findIgnoringCase(const QString &path);
} // namespace Paths
