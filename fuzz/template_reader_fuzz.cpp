// The template reader on any bytes. A template that loads and can be written loads again, as a
// copy beside the first.
#include "FuzzSupport.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzSupport support;
    ResetCoreGlobals();
    const QString input = support.Write(QStringLiteral("template.xml"), data, size);
    QString code;
    QString name;
    if (support.Dm.LoadTemplate(input, code, name, true) != 1)
        return 0;
    const QString folder = support.Scratch.path() + QStringLiteral("/");
    // a code too long for a file name cannot be written, and says so
    if (!support.Dm.SaveTemplate(folder, code))
        return 0;
    QString again;
    QString againName;
    if (support.Dm.LoadTemplate(folder + SanitizeFileName(code) + QStringLiteral(".xml"), again, againName, true) != 1)
        std::abort();
    return 0;
}
