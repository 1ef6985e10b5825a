#pragma once
// The example programs: examples/ in the program's folder, or in the installed data folder
// (share/vantrix/examples beside the bin folder), where they cannot be saved. Help > Examples
// opens copies of them in the user's documents folder.

#include <QString>
#include <QStringList>

namespace vantrix::tools {

// The places the examples folder is looked for, in order.
QStringList ExampleFolderCandidates(const QString& programFolder);
// The first of them that is a folder; empty when none is.
QString FindExampleFolder(const QString& programFolder);
// Where the copies go: "Vantrix examples" in the desktop's documents folder.
QString DefaultExampleCopyFolder();

struct TExampleCopy {
    QString Path;  // the copy to open; empty when it could not be made
    QString Error; // why not
};
// Copies `example` into `copyFolder` (made when missing). A copy already there is kept as it
// is and handed back: it may hold the user's own changes.
TExampleCopy CopyExample(const QString& example, const QString& copyFolder);

} // namespace vantrix::tools
