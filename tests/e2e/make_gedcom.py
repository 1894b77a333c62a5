#!/usr/bin/env python3
# A GEDCOM file of 300 generated persons, with exact and qualified dates, and "Anna /Nowak/" (married name Kowalska, born 5 MAR 1918
# in Kraków, deceased without a date, the picture "foto/anna.jpg" beside the file, which the
# caller makes). No generated person is called Kowalska, so a search for it finds her alone.
#   make_gedcom.py <file.ged>
import random
import sys

random.seed(5)
given = ["Jan", "Piotr", "Józef", "Maria", "Zofia", "Ewa", "Łucja", "Adam"]
surnames = ["Nowak", "Wiśniewski", "Wójcik", "Lis", "Zając", "Żak", "Mazur", "Krawczyk", "Król"]
out = ["0 HEAD", "1 SOUR Trovanta", "1 GEDC", "2 VERS 5.5.1", "1 CHAR UTF-8"]



def date(year):
    """A GEDCOM date around the year, exact or qualified as genealogy programs write them."""
    day, month = random.randint(1, 28), random.choice(["JAN", "JUN", "SEP", "OCT", "NOV"])
    return random.choice([f"{day} {month} {year}", f"ABT {day} {month} {year}", f"BEF {year}",
                          f"AFT {month} {year}", f"EST {year}", f"BET {year} AND {year + 5}",
                          f"FROM {day} {month} {year} TO {day} {month} {year + 3}",
                          f"@#DGREGORIAN@ {day} {month} {year}"])


for i in range(1, 301):
    born = random.randint(1850, 1950)
    out += [f"0 @I{i}@ INDI", f"1 NAME {random.choice(given)} /{random.choice(surnames)}/",
            f"1 SEX {random.choice('MF')}", "1 BIRT", f"2 DATE {date(born)}", "2 PLAC Łódź"]
    if i % 3 == 0:
        out += ["1 DEAT", f"2 DATE {date(born + 60)}", "2 PLAC Kraków"]
out += ["0 @I301@ INDI", "1 NAME Anna /Nowak/", "2 GIVN Anna", "2 SURN Nowak", "2 _MARNM Kowalska", "1 SEX F",
        "1 BIRT", "2 DATE 5 MAR 1918", "2 PLAC Kraków", "1 DEAT", "1 OBJE", "2 FILE foto/anna.jpg", "2 FORM jpg",
        "0 @F1@ FAM", "1 WIFE @I301@", "1 HUSB @I1@", "1 MARR", "0 TRLR"]
with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write("\ufeff" + "\r\n".join(out) + "\r\n")
