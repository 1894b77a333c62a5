#include "StrictXml.h"

#include <QProcess>

::testing::AssertionResult IsStrictXml(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])"),
                  path});
    if (!python.waitForFinished(60000))
        return ::testing::AssertionFailure() << "python3 did not run: " << python.errorString().toStdString();
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return ::testing::AssertionFailure() << path.toStdString() << " is not strict XML: "
                                             << python.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}
