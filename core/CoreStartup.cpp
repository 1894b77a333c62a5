/*
 * Sequences the three units' initialisers and finalisers; a reset shuts down first, because a
 * repeated initialiser does nothing.
 */
#include "core/CoreStartup.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"

void CoreStartup()
{
    BazaunitInitialize();
    ZmienneglobalneInitialize();
    FunkcjegeoInitialize();
}

void CoreShutdown()
{
    FunkcjegeoFinalize();
    ZmienneglobalneFinalize();
    BazaunitFinalize();
}

void ResetCoreGlobals()
{
    CoreShutdown();
    CoreStartup();
}
