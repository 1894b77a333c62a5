#pragma once
// Genealogy database files (".kw8") for the benchmarks and the fuzz seeds, made as text so that
// they do not depend on the reader they are meant to measure.

#include <QByteArray>

// personCount persons with Polish names and places, stored dates in every form the database
// knows (exact days, month and year, year only with every qualifier, "#NN#", ranges, a few
// invalid ones), about personCount / 3 families with children (some adopted), a default picture
// for half of the persons with its "Zdjecie" entry, and a few extra attributes. The same count and
// seed give the same bytes.
QByteArray GenerateGenealogyFile(int personCount, unsigned seed = 1);
