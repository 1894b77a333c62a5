#pragma once
// Genealogy database files (".kw8") for the benchmarks and the fuzz seeds, made as text so that
// they do not depend on the reader they are meant to measure.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// personCount persons with Polish names and places, stored dates in every form the database
// knows (exact days, month and year, year only with every qualifier, "#NN#", ranges, a few
// invalid ones), about personCount / 3 families with children (some adopted), a default picture
// for half of the persons with its "Zdjecie" entry, and a few extra attributes. The same count and
// seed give the same bytes.
QByteArray GenerateGenealogyFile(int personCount, unsigned seed = 1);

// What GenerateGedcom wrote, for the tests that read it back.
struct GeneratedGedcomFamily {
    QString Husband; // cross-reference ids as written, at-signs included
    QString Wife;
    QStringList Children;
};
struct GeneratedGedcom {
    int Persons = 0;
    int Deceased = 0;
    int WithPicture = 0; // persons with a default picture
    std::vector<GeneratedGedcomFamily> Families;
};

// A GEDCOM file of personCount persons and personCount * 2 / 5 families, UTF-8 with a byte-order
// mark: a header with "1 CHAR UTF-8", persons with NAME, GIVN and SURN, some married and maiden
// names, SEX, births, baptisms, deaths and burials with dates in every GEDCOM form and places,
// notes with CONT and CONC, source citations, OBJE links and a few PICTURES lists with "Picture"
// records; families with HUSB, WIFE, CHIL, MARR and a few DIV; sources; the trailer. The same
// count and seed give the same bytes.
QByteArray GenerateGedcom(int personCount, unsigned seed = 1, GeneratedGedcom *written = nullptr);
