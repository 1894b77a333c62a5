#pragma once
// Catalogues made in memory for the benchmarks and the end-to-end runs: three modules, N objects
// spread over them, about fifteen values per object covering every attribute type, and pictures
// if asked for. The same options give the same catalogue.

class KWBaza;

namespace CatalogueGenerator {

// User attributes every generated module has, beside the built-in ones.
namespace Attr {
constexpr int Kategoria = 1001; // TEXT, a few dozen distinct words
constexpr int Seria = 1002;     // TEXT, mostly distinct
constexpr int Naklad = 1003;    // LN, some with group blanks
constexpr int Waga = 1004;      // LR, some fractions and a few unreadable
constexpr int Emisja = 1005;    // DATE, "yyyy", "MM-yyyy" or "dd-MM-yyyy"
constexpr int Cena = 1006;      // PRICE in one of three currencies
} // namespace Attr

struct Options {
    int objects = 10000;
    unsigned seed = 1;
    // Every n-th object (the first included) gets two pictures "#obraz_<k>.png", k running from 1
    // to pictureNames; 0 gives none. Pictures draw no random numbers, so the values stay the same.
    int picturesEvery = 0;
    int pictureNames = 8;
};

// The codes of the generated modules.
inline constexpr const char *kModuleCodes[] = {"MON", "BAN", "KSI"};

// Replaces the catalogue's modules (the "ALL" pseudo-module stays) and objects with a generated
// set. Objects get numbers from the catalogue's store, their search texts built, and are listed
// in an order unrelated to their values. Needs the core globals (CoreStartup) and is meant for
// gCatalogue, whose modules the value texts look up.
void Generate(KWBaza &catalogue, const Options &options);

} // namespace CatalogueGenerator
