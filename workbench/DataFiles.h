#pragma once
// Where the workbench finds the files it reads but never writes: the help file and the examples.
// In a build tree they lie beside the program; installed, the program is in bin/ and they are in
// share/ferrule/ beside it. Each is looked for beside the program first, then in ../share/ferrule/.

#include <QString>

namespace ferrule {

// The help file of the executable: HelpFileNameFor(executablePath) if it exists, else the file of
// the same name in ../share/ferrule/ if that exists, else HelpFileNameFor(executablePath) (whose
// absence the help viewer reports).
QString FindHelpFile(const QString& executablePath);

// The folder of the example programs and labs: "examples" beside the executable if it is a folder,
// else ../share/ferrule/examples if that is one; empty if neither is.
QString FindExamplesFolder(const QString& executablePath);

} // namespace ferrule
