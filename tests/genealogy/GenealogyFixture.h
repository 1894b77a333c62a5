/*
 * Resets the import unit's globals before each test and finalizes the unit afterwards, even when
 * an assertion has failed, and builds the paths of sample files from a directory macro set at
 * compile time.
 */
#pragma once
// Every genealogy case starts with the unit's globals as at start-up.

#include "genealogy/Importkw.h"

#include <gtest/gtest.h>

#include <QString>

class GenealogyTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGenealogyGlobals(); }
    void TearDown() override { ImportkwFinalize(); }

    static QString Fixture(const char *name)
    {
        return QStringLiteral(TROVANTA_FIXTURES_DIR "/kw8/") + QString::fromLatin1(name);
    }
    static QString GedcomFixture(const char *name)
    {
        return QStringLiteral(TROVANTA_FIXTURES_DIR "/gedcom/") + QString::fromLatin1(name);
    }
};
