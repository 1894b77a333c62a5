#pragma once
#include <gtest/gtest.h>

#include <QString>

// Reads the whole file with Qt's XML stream reader, a parser separate from the one the program
// writes and reads with: duplicate attributes, forbidden characters, bad UTF-8, undeclared
// entities and anything else that is not well-formed XML 1.0 fail, with the line of the fault.
::testing::AssertionResult IsStrictXml(const QString &path);
