#pragma once

#include <QString>

namespace mrv {

// Where the LonWorks installation lies: the value "LonWorks Path" of the
// machine key "SOFTWARE\LonWorks". The interface-file tool is its
// "bin/XIF32BIN".
inline const QString kLonWorksKey = QStringLiteral("SOFTWARE\\LonWorks");
inline const QString kLonWorksPathValue = QStringLiteral("LonWorks Path");

// True when the path exists and is a folder; false otherwise, also on any error.
bool IsDirectory(const QString &path);

// The 16-character program ID of a device interface file: line 4, or line 5
// when line 4 is blank, read as a program-ID line. "" when the path does not
// end in ".XIF" (in any letter case), when the file cannot be read or has no
// program-ID line there.
QString ReadXifProgramId(const QString &path);

// The first .XIF file in the folder or, depth first, in the folders below it
// whose program ID equals the given one in upper case (the file's ID is taken
// as written, so an ID written in lower case never matches). Files and
// folders are visited in name order; folders whose names begin with "." are
// passed over. "" when there is none.
QString FindXifFile(const QString &folder, const QString &programId);

// "<LonWorks Path>/bin/XIF32BIN", or "" when the registry has no LonWorks Path.
QString Xif32BinPath();

// Derives the .XFB companion of an .XIF file with the interface-file tool:
// starts it with the two paths as its arguments and waits until it has
// ended, letting the user interface handle its events meanwhile. The tool
// has no window; its running process is what other platforms show as the
// tool's window (docs/interface-file.md). False when the tool could not be
// started. Whether the tool succeeded shows in the .XFB file, which the
// import checks.
bool DeriveXfbFile(const QString &xifPath);

} // namespace mrv
