// The INI reader on any bytes: every read answers, and what is written afterwards reads back the
// same from the file, beside what was there.
#include "FuzzSupport.h"

#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzSupport support;
    const QString path = support.Write(QStringLiteral("in.ini"), data, size);
    IniFile ini(path);
    const QStringList sections = ini.ReadSections();
    for (const QString &section : sections) {
        if (!ini.SectionExists(section))
            std::abort();
        for (const QString &key : ini.ReadSection(section)) {
            if (!ini.ValueExists(section, key))
                std::abort();
            ini.ReadString(section, key);
            ini.ReadInteger(section, key, -1);
            ini.ReadBool(section, key, false);
        }
        ini.ReadSectionValues(section);
    }
    if (ini.ReadFailed())
        return 0;

    // one key the file has (when it has any) and one it does not
    struct Written {
        QString section, key, value;
    };
    std::vector<Written> written;
    if (!sections.isEmpty() && !ini.ReadSection(sections.first()).isEmpty())
        written.push_back({sections.first(), ini.ReadSection(sections.first()).first(), QStringLiteral("nowa wartość")});
    written.push_back({QStringLiteral("Fuzz"), QStringLiteral("Klucz"), QStringLiteral("C:\\dane\\a,b=c")});
    std::vector<Written> kept;
    for (const Written &w : written)
        if (ini.WriteString(w.section, w.key, w.value))
            kept.push_back(w);
    if (!ini.UpdateFile())
        return 0;
    IniFile again(path);
    for (const Written &w : kept)
        if (again.ReadString(w.section, w.key) != w.value)
            std::abort();
    // what was written reads back the same: every section and value, and the same bytes when
    // written once more
    if (again.ReadSections() != ini.ReadSections())
        std::abort();
    for (const QString &section : ini.ReadSections())
        if (again.ReadSectionValues(section) != ini.ReadSectionValues(section))
            std::abort();
    const QByteArray savedBytes = FuzzSupport::Read(path);
    for (const Written &w : kept)
        again.WriteString(w.section, w.key, w.value);
    if (!again.UpdateFile() || FuzzSupport::Read(path) != savedBytes)
        std::abort();
    return 0;
}
