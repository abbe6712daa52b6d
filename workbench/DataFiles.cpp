// The help file and the examples: beside the program (a build tree), then in ../share/ferrule/ (an
// installed program).

#include "workbench/DataFiles.h"

#include <QDir>
#include <QFileInfo>

#include "workbench/HelpViewer.h"

namespace ferrule {

namespace {

// share/ferrule/ of the installation the executable's folder belongs to.
QString SharedFolderFor(const QString& executablePath) {
    return QFileInfo(executablePath).absoluteDir().filePath(QStringLiteral("../share/ferrule"));
}

} // namespace

QString FindHelpFile(const QString& executablePath) {
    const QString beside = HelpFileNameFor(executablePath);
    if (QFileInfo(beside).isFile()) return beside;
    const QString shared = QDir::cleanPath(SharedFolderFor(executablePath) + u'/' + QFileInfo(beside).fileName());
    return QFileInfo(shared).isFile() ? shared : beside;
}

QString FindExamplesFolder(const QString& executablePath) {
    const QString beside = QFileInfo(executablePath).absoluteDir().filePath(QStringLiteral("examples"));
    if (QFileInfo(beside).isDir()) return QDir::cleanPath(beside);
    const QString shared = QDir::cleanPath(SharedFolderFor(executablePath) + QStringLiteral("/examples"));
    return QFileInfo(shared).isDir() ? shared : QString();
}

} // namespace ferrule
