#pragma once
// The readers of the sibling programs' data files, as functions over the catalogue model: the
// coin files (".nv") and home-library files (".lb") of ImportBazaFile, the household organiser's
// exports (".xmk") of ImportSkrzynelExport. Qt Core only; nothing here
// needs a QApplication. Every read is all or nothing: the objects of a file reach the store only
// when the whole file has read, and a refused file leaves the store and its numbers as they were.

#include <QString>
#include <QStringList>

class KWModulItem;
class TObiektSK;
class TObiektySK;

namespace ImportDM {

// Objects that the last read added to the store.
extern int ImportedCount;

// What the last read passed over, for the report under the count.
struct TSkipped {
    int Coins = 0;        // coins without an accepted transaction, in quantity mode 0
    int Transactions = 0; // transactions without a status, or with status -1 or 4
    int Elements = 0;     // children of "Obiekty" not named "Obiekt"
    int Pictures = 0;     // export pictures that name no record of the file
    int Documents = 0;    // export documents that name no record of the file
};
extern TSkipped Skipped;
// What the last read told of the reading of the file's characters: empty when it read as the file
// declares, or as a Polish file that declares nothing.
extern QStringList TextReading;

// Reads the file into new objects of the module, appended to objects (the catalogue's store,
// which also numbers them). The root must be "Baza" + rootSuffix. coinFile selects the coin
// rules (fractions, diameter, transactions); quantityMode is the radio buttons' choice. False,
// after a message to the user, when the file cannot be read or its structure is refused.
bool ImportBazaFile(KWModulItem *module, const QString &path, const QString &rootSuffix, bool coinFile,
                    int quantityMode, TObiektySK *objects);
// The same read, leaving the message to the caller: false with the message's text in failure.
bool ReadBazaFile(KWModulItem *module, const QString &path, const QString &rootSuffix, bool coinFile,
                  int quantityMode, TObiektySK *objects, QString &failure);

// Reads one household-organiser export into new objects of the module: the dictionaries of the
// key's attributes, one object per record (its number in the record key's attribute), then the
// pictures and documents attached to the first record of their key. False, after a message, when
// the file cannot be read, names another key in its root, or a record lacks a whole-number key.
bool ImportSkrzynelExport(KWModulItem *module, const QString &path, const QString &moduleKey, TObiektySK *objects,
                          const QString &recordKey);
bool ReadSkrzynelExport(KWModulItem *module, const QString &path, const QString &moduleKey, TObiektySK *objects,
                        const QString &recordKey, QString &failure);
// The first object of the store, in store order, with that export record number and module code.
TObiektSK *FindByForeignId(const TObiektySK &objects, int number, const QString &moduleCode);

// An amount in hundredths as the program writes prices: "123456" gives "1234,56", "00" gives
// "0,00"; "0" and a text that is no number give "".
QString PriceFromHundredths(const QString &text);

// The lines that tell the user how the last read took the file's characters and what it passed
// over (none when nothing).
QStringList SkippedReport();

} // namespace ImportDM
