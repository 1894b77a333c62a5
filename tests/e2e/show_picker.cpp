// The person picker over a genealogy data file, shown modally as the record window shows it; the
// chosen person is printed as the record window stores it ("Dane osoby"), nothing when none.
//   show_picker <data file>
#include "genealogy/ListaOsobSlownikQUIZ.h"
#include "platform/QtTexts.h"
#include "platform/widgets/MessageBoxPrompt.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: show_picker <data file>\n");
        return 2;
    }
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    InstallPolishQtTexts();
    MessageBoxPrompt prompt;
    Prompt::install(&prompt);
    ImportkwInitialize();
    int code = 0;
    {
        TFormListaOsobGQ picker;
        picker.SingleSelection = true;
        picker.SetDataFile(QString::fromLocal8Bit(argv[1]), false);
        picker.exec();
        const KW_Osoba *person = picker.ChosenIds.empty() ? nullptr : gGenealogyData->FindPerson(picker.ChosenIds.front());
        if (person) {
            QString text = GetPersonDisplayName(*person, 4, false, QString(), QString());
            text = FormatBirthLine(*person, text, QStringLiteral(" "), QStringLiteral("ur. "), false, false);
            text = FormatDeathLine(*person, text, QStringLiteral(" "), QStringLiteral("zm. "), false, true);
            std::printf("%s\n", text.toUtf8().constData());
        } else {
            code = 1;
        }
    }
    ImportkwFinalize();
    Prompt::install(nullptr);
    return code;
}
