#pragma once
// Catalogues made in memory for the benchmarks and the end-to-end runs: the same content every
// time for the same arguments.

class KWBaza;

struct TCatalogueShape {
    int Objects = 100000;
    int Modules = 4;
    // every n-th object gets two pictures "#obraz_<k>.png" (k from 1 to PictureNames); 0: none
    int PicturesEvery = 0;
    int PictureNames = 8;
};

// Adds the modules "M1".."Mn" (default attributes, the quantity, valuation, purchase and sale
// groups, and one attribute of each type of its own) and the objects, spread over the modules in
// turn, each with about fifteen values, into the catalogue. Object numbers continue from the
// store's last one.
void GenerateCatalogue(KWBaza &catalogue, const TCatalogueShape &shape);
