#pragma once
// Catalogue files in the "baza.xml" format for the benchmarks, made as text so that they do not
// depend on the writer they are meant to measure.

#include <QByteArray>

// objectCount objects spread over four modules, about fifteen values each (Polish texts, prices
// in several currencies, dates, a picture on most objects), and a few groupings. The same count
// and seed give the same bytes; 100,000 objects come to about 60 MB.
QByteArray GenerateXmlCatalogue(int objectCount, unsigned seed = 1);
