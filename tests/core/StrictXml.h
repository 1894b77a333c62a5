#pragma once
#include <gtest/gtest.h>

#include <QString>

// Parses the file with Python's xml.dom.minidom (expat): duplicate attributes, forbidden
// characters and anything else that is not well-formed XML 1.0 fail.
::testing::AssertionResult IsStrictXml(const QString &path);
