/*
 * Pulls a file through QXmlStreamReader token by token and turns the outcome into a GoogleTest
 * result, so a failed assertion prints the reason.
 */
#include "StrictXml.h"

#include <QFile>
#include <QXmlStreamReader>

::testing::AssertionResult IsStrictXml(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << path.toStdString() << " cannot be read: " << file.errorString().toStdString();
    QXmlStreamReader reader(&file);
    // The tokens are thrown away. atEnd is also true after an error, so the loop ends at the first
    // fault.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return ::testing::AssertionFailure() << path.toStdString() << " is not strict XML: line " << reader.lineNumber()
                                             << ", column " << reader.columnNumber() << ": "
                                             << reader.errorString().toStdString();
    return ::testing::AssertionSuccess();
}
