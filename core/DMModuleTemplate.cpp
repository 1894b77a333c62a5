// The module element, shared by the catalogue file and module template files, and the template
// files themselves.
#include "core/DMModule.h"

#include "core/Bazaunit.h"
#include "core/DMModuleRead.h"
#include "core/Funkcjegeo.h"
#include "core/XmlSupport.h"
#include "core/Zmienneglobalne.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace XmlSupport;
using namespace DMRead;

namespace {

QString OptionalText(pugi::xml_node node, const char *name, const QString &otherwise)
{
    const pugi::xml_attribute attr = node.attribute(name);
    return attr ? Utf8(attr.value()) : otherwise;
}

// An absent attribute and text that is not a yes/no both throw TReadError, which ReadModule
// catches and turns into -10 for the whole module.
bool RequiredYesNo(pugi::xml_node node, const char *name)
{
    bool value = false;
    if (!ParseYesNo(Required(node, name), value))
        throw TReadError();
    return value;
}

// Leaves value as it was when the attribute is absent, so the default set by the TOpisAtr
// constructor survives. An attribute that is present must parse, or the module fails.
void OptionalYesNo(pugi::xml_node node, const char *name, bool &value)
{
    const pugi::xml_attribute attr = node.attribute(name);
    if (attr && !ParseYesNo(attr.value(), value))
        throw TReadError();
}

// Raises lastAttrId to the highest ID met, whatever the order of the items: starting from 40, the
// IDs 45 and then 42 leave it at 45. A throw half-way frees the unfinished definition, so the
// module never receives one.
std::unique_ptr<TOpisAtr> ReadDefinition(pugi::xml_node item, int &lastAttrId)
{
    auto def = std::make_unique<TOpisAtr>();
    def->ID = RequiredInt(item, "ID");
    lastAttrId = std::max(lastAttrId, def->ID);
    def->Name = Utf8(Required(item, "Name"));
    def->Group = Utf8(Required(item, "Group"));
    def->Type = Utf8(Required(item, "Type"));
    def->Precision = RequiredInt(item, "Precision");
    def->Width = RequiredInt(item, "Width");
    def->OnList = RequiredInt(item, "OnList");
    def->Align = Utf8(Required(item, "Align"));
    def->Lookup = RequiredInt(item, "Lookup");
    def->Dictionary = RequiredInt(item, "Dictionary");
    if (const pugi::xml_attribute values = item.attribute("DictionaryValue"))
        def->DictionaryValue = SplitLines(Utf8(values.value()));
    OptionalInt(item, "MemoNumLines", def->MemoNumLines);
    OptionalInt(item, "ComplexAtr1", def->ComplexAtr1);
    OptionalInt(item, "ComplexAtr2", def->ComplexAtr2);
    OptionalInt(item, "ComplexAtr3", def->ComplexAtr3);
    def->Common = RequiredYesNo(item, "Common");
    OptionalYesNo(item, "SubTitle", def->SubTitle);
    OptionalInt(item, "Unique", def->Unique);
    def->ImportCode = OptionalText(item, "ImportCode", def->ImportCode);
    def->ImportPrice = OptionalText(item, "ImportPrice", def->ImportPrice);
    return def;
}

// Ends every line, the last one too, with CR LF: "a" and "b" become "a\r\nb\r\n", and an empty
// list becomes empty text. ReadDefinition takes the text apart again with SplitLines.
QString JoinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Commit is reached only after the writer has finished without an error; a failed write is
// cancelled instead, so a half-written template does not take the place of an existing one.
bool WriteTemplateFile(TDM &dm, const QString &path, const KWModulItem &module)
{
    SafeFile file(path);
    if (!file.Open())
        return false;
    TXmlWriter writer(file.Device());
    writer.Start("Template");
    dm.WriteModuleType(writer, module);
    writer.End();
    if (!writer.Finish()) {
        file.Cancel();
        return false;
    }
    return file.Commit();
}

} // namespace

// The counts of mended and left-out parts are dropped here, so a caller learns only whether the
// module could be read.
int TDM::ReadModuleType(pugi::xml_node element, KWModulItem &module)
{
    TLoadReport report;
    return ReadModule(element, module, report);
}

// Appends to the lists of the module and does not clear them first, so it needs a fresh module.
// After -10 the module is partly filled and must be thrown away.
int TDM::ReadModule(pugi::xml_node element, KWModulItem &module, TLoadReport &report)
{
    // Must name every module attribute read below and written by WriteModuleType. One missing from
    // this list would also be kept as unknown, and the next save would write it twice.
    static const std::initializer_list<const char *> kModuleNames = {"Code", "Name", "NameSingle", "Countable",
                                                                      "Markable", "Buy", "Sell", "Value"};
    try {
        module.Code = Utf8(Required(element, "Code"));
        // a module without its names is still the module of its objects
        const pugi::xml_attribute name = element.attribute("Name");
        const pugi::xml_attribute nameSingle = element.attribute("NameSingle");
        // The fallbacks chain: with Code "A1" and neither name present, Name becomes "A1" and
        // NameSingle takes it from Name. The module is counted once even when both are missing.
        module.Name = name ? Utf8(name.value()) : module.Code;
        module.NameSingle = nameSingle ? Utf8(nameSingle.value()) : module.Name;
        if (!name || !nameSingle)
            ++report.NamedByCode;
        // Set before the optional reads because OptionalInt does not touch its target when the
        // attribute is absent; a file without "Markable" therefore gives 1.
        module.Markable = 1;
        OptionalInt(element, "Countable", module.Countable);
        OptionalInt(element, "Buy", module.Buy);
        OptionalInt(element, "Sell", module.Sell);
        OptionalInt(element, "Value", module.Value);
        OptionalInt(element, "Markable", module.Markable);
        // The starting point for ReadDefinition, which only ever raises it. A module without
        // definitions of its own still ends at the last built-in ID.
        module.LastAttrId = FixedAttr::LastBuiltIn;
        KeepUnknownAttributes(element, kModuleNames, module.KeptAttributes, report);

        const pugi::xml_node attributes = element.child("Attributes");
        QString content;
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            // Only the first "Attributes" element is read for definitions. A second one differs
            // from it as a node and is kept as XML text like any unknown child.
            if (child != attributes)
                content += KeepNode(child, report);
        }
        // The kept XML travels in the same list as the kept attributes, under a reserved name.
        // WriteModuleType tells them apart by IsSimpleName, so the reserved names must not pass
        // that test.
        if (!content.isEmpty())
            module.KeptAttributes.push_back(TKeptAttribute{kKeptContentName, content});
        if (!attributes)
            return 1;
        // the count is a hint: every definition present is read
        if (!HasOnly(attributes, {"Number"}))
            ++report.LeftOut;
        QString definitionsContent;
        for (pugi::xml_node child = attributes.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element || std::strcmp(child.name(), "Item") != 0) {
                definitionsContent += KeepNode(child, report);
                continue;
            }
            // A definition that cannot be read throws out of the loop and fails the whole module;
            // a module is not returned as read with some definitions missing.
            module.Attributes.push_back(ReadDefinition(child, module.LastAttrId));
            // A definition has no place to keep extras, so they are lost and counted once per
            // item, however many there are. A new definition attribute must be added here, in
            // ReadDefinition and in WriteModuleType.
            if (!HasOnly(child, {"ID", "Name", "Group", "Type", "Precision", "Width", "OnList", "Align", "Lookup",
                                 "MemoNumLines", "Unique", "Dictionary", "DictionaryValue", "ComplexAtr1",
                                 "ComplexAtr2", "ComplexAtr3", "Common", "SubTitle", "ImportCode", "ImportPrice"})
                || child.first_child())
                ++report.LeftOut;
        }
        if (!definitionsContent.isEmpty())
            module.KeptAttributes.push_back(TKeptAttribute{kKeptDefinitionsContentName, definitionsContent});
        return 1;
    } catch (const TReadError &) {
        return -10;
    }
}

// The caller starts the element before the call and ends it afterwards. All attributes have to be
// written before the first child, since XML holds them in the start tag.
void TDM::WriteModuleType(TXmlWriter &element, const KWModulItem &module)
{
    element.Attr("Code", module.Code);
    element.Attr("Name", module.Name);
    element.Attr("NameSingle", module.NameSingle);
    element.Attr("Countable", module.Countable);
    element.Attr("Markable", module.Markable);
    element.Attr("Buy", module.Buy);
    element.Attr("Sell", module.Sell);
    element.Attr("Value", module.Value);
    for (const TKeptAttribute &kept : module.KeptAttributes) {
        if (IsSimpleName(kept.Name))
            element.AttrNamed(kept.Name, kept.Value);
    }
    element.Start("Attributes");
    element.Attr("Number", module.AttrCount());
    for (const auto &def : module.Attributes) {
        element.Start("Item");
        element.Attr("ID", def->ID);
        element.Attr("Name", def->Name);
        element.Attr("Group", def->Group);
        element.Attr("Type", def->Type);
        element.Attr("Precision", def->Precision);
        element.Attr("Width", def->Width);
        element.Attr("OnList", def->OnList);
        element.Attr("Align", def->Align);
        element.Attr("Lookup", def->Lookup);
        element.Attr("MemoNumLines", def->MemoNumLines);
        element.Attr("Unique", def->Unique);
        element.Attr("Dictionary", def->Dictionary);
        element.Attr("DictionaryValue", JoinLines(def->DictionaryValue));
        element.Attr("ComplexAtr1", def->ComplexAtr1);
        element.Attr("ComplexAtr2", def->ComplexAtr2);
        element.Attr("ComplexAtr3", def->ComplexAtr3);
        element.Attr("Common", def->Common ? "true" : "false");
        element.Attr("SubTitle", def->SubTitle ? "true" : "false");
        element.Attr("ImportCode", def->ImportCode);
        element.Attr("ImportPrice", def->ImportPrice);
        element.End();
    }
    // Written while "Attributes" is still open, so that the next read finds this content inside
    // that element again. The other kept content follows after End, as a sibling of "Attributes".
    for (const TKeptAttribute &kept : module.KeptAttributes) {
        if (kept.Name == kKeptDefinitionsContentName)
            element.Raw(kept.Value);
    }
    element.End();
    for (const TKeptAttribute &kept : module.KeptAttributes) {
        if (kept.Name == kKeptContentName)
            element.Raw(kept.Value);
    }
}

// Returns 1 when added, -3 for an empty path or no such file, -4 when unreadable, -2 for another
// root, -10 for a module that cannot be read, -1 when the code is taken and allowCopy is false,
// and 5 when no free copy code is left. Only a result of 1 changes the catalogue.
int TDM::LoadTemplate(const QString &path, QString &code, QString &name, bool allowCopy)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return -3;
    if (!gCatalogue)
        return kTemplateUnreadable;
    QByteArray bytes;
    {
        QFile file(path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            return kTemplateUnreadable;
        bytes = file.readAll();
        // readAll returns whatever it got before an error, so the bytes alone do not show that the
        // file was read to its end.
        if (file.error() != QFileDevice::NoError)
            return kTemplateUnreadable;
    }
    if (!PrepareUtf8(bytes, true))
        return kTemplateUnreadable;
    pugi::xml_document document;
    // Parsing in place makes the document point into bytes, which must stay unchanged and outlive
    // it; bytes is declared first and so is destroyed last.
    if (!document.load_buffer_inplace(bytes.data(), size_t(bytes.size()), KeepingParseOptions(), pugi::encoding_utf8))
        return kTemplateUnreadable;
    const pugi::xml_node root = document.child("Template");
    if (!root) {
        Prompt::warning(BadStructureMessage(path));
        return -2;
    }
    const pugi::xml_attribute codeAttr = root.attribute("Code");
    if (!codeAttr)
        return -10;
    code = Utf8(codeAttr.value());

    bool makeCopy = false;
    if (const KWModulItem *existing = gCatalogue->FindModule(code)) {
        // With -1 the caller gets the name of the module already in the catalogue, not the one in
        // the template.
        name = existing->Name;
        if (!allowCopy)
            return -1;
        makeCopy = true;
    }
    auto module = std::make_unique<KWModulItem>();
    const int result = ReadModuleType(root, *module);
    name = module->Name;
    if (result != 1)
        return -10;
    if (makeCopy) {
        // Tries the suffixes 2 to 100. If "A" and "A_2" are taken, the copy gets the code "A_3"
        // and " 3" after its name. Only codes are checked for being free, not names.
        for (int i = 2; i <= 100; ++i) {
            const QString candidate = code + QLatin1Char('_') + QString::number(i);
            if (gCatalogue->FindModule(candidate))
                continue;
            module->Code = candidate;
            module->Name += QLatin1Char(' ') + QString::number(i);
            // Copied out before the move below, after which module is null.
            code = module->Code;
            name = module->Name;
            gCatalogue->AddModule(std::move(module));
            return 1;
        }
        return 5;
    }
    gCatalogue->AddModule(std::move(module));
    return 1;
}

// The folder and the file name are joined as they are, so folder must end with a separator. An
// empty folder, no catalogue or an unknown code gives false.
bool TDM::SaveTemplate(const QString &folder, const QString &moduleCode)
{
    if (folder.isEmpty() || !gCatalogue)
        return false;
    const KWModulItem *module = gCatalogue->FindModule(moduleCode);
    if (!module)
        return false;
    // the code comes from a file: it must not lead out of the folder
    const QString fileName = SanitizeFileName(module->Code) + QStringLiteral(".xml");
    if (WriteTemplateFile(*this, folder + fileName, *module))
        return true;
    // Only the program's template folder has a fallback; a failure in any other folder is reported
    // as it is. cleanPath makes the comparison ignore a trailing slash.
    if (gTemplateFolder.isEmpty() || QDir::cleanPath(folder) != QDir::cleanPath(gTemplateFolder))
        return false;
    const QString userFolder = UserTemplateFolder();
    // mkpath also succeeds when the folder already exists. A result of true does not tell the
    // caller which of the two folders took the file.
    return QDir().mkpath(userFolder) && WriteTemplateFile(*this, userFolder + fileName, *module);
}

QString UserTemplateFolder()
{
    return Paths::appDataFolder() + QStringLiteral("/vendrik/Template/");
}
