// Names and values shown as they stand in the shared dialogs' headings, questions and tooltips,
// however much they look like markup.
#include "support/ModalScript.h"
#include "support/SharedDialogsFixture.h"

#include "core/ShownText.h"
#include "widgets/PlainText.h"
#include "widgets/UPytanie.h"
#include "widgets/USlownikEdycja.h"
#include "widgets/USlownikWybor.h"
#include "widgets/UWyborPol.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

namespace {

// Holds tags, an entity and an image reference. Read as rich text, the tags would vanish and
// "&amp;" would shrink to "&", so any parsing changes the visible text.
const QString kMarkup = QStringLiteral("<b>Moneta</b> <font color=red>&amp;</font><img src=\"file:///etc/hostname\">");

// What a tooltip of that text shows: Qt takes markup-like tooltips as rich text.
QString ShownToolTip(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    // Rendering to plain text undoes one level of escaping, so a properly escaped tip comes back
    // equal to the original.
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

} // namespace

TEST(PlainText, ToolTipsShowTheirTextAsItStands)
{
    // The samples cover bare markup characters without tags, a line break that must survive, real
    // tags, and entities that must stay as typed rather than be decoded.
    for (const QString &text : {QStringLiteral("Awers"), QStringLiteral("a < b & c > d"), QStringLiteral("linia 1\nlinia 2"),
                                kMarkup, QStringLiteral("<p>akapit</p>"), QStringLiteral("&lt;b&gt; już zapisane")}) {
        EXPECT_EQ(ShownToolTip(PlainToolTip(text)), text) << text.toStdString();
    }
    // an ordinary text stays as it was
    EXPECT_EQ(PlainToolTip(QStringLiteral("Awers")), QStringLiteral("Awers"));
}

TEST(PlainText, AHugeValueIsCutInATooltipAndKeptWholeInAnEdit)
{
    // 9 characters repeated 400,000 times make 3,600,000.
    const QString huge = QString(QStringLiteral("<b>x</b> ")).repeated(400000);
    const QString tip = ShownToolTip(PlainToolTip(huge));
    // The limit counts the cut mark as well: without its last character the tip is an exact
    // beginning of the value.
    EXPECT_EQ(tip.size(), kShownLineLimit);
    EXPECT_TRUE(huge.startsWith(tip.chopped(1)));
    EXPECT_TRUE(tip.endsWith(QChar(kShownTextCutMark)));

    // a line edit would cut it at 32,767 characters
    const QString long40k = huge.left(40000);
    QLineEdit edit;
    // This has to come before setText, since a line edit cuts the text at the moment it is set.
    KeepWholeText(&edit);
    edit.setText(long40k);
    EXPECT_EQ(edit.text(), long40k);
}

using PlainTextDialogsTest = SharedDialogsTest;

TEST_F(PlainTextDialogsTest, HeadingsAndQuestionsShowNamesAsText)
{
    // The dialogs get a pointer to this list, so it is declared outside the lambdas and outlives
    // every case.
    QStringList dictionary{QStringLiteral("Ag")};
    struct Case {
        const char *dialog;
        std::function<QLabel *()> show;
    };
    // Each entry puts the markup into one dialog as its title and returns the heading label, which
    // stays owned by that dialog.
    const std::vector<Case> cases = {
        {"dictionary choice",
         [&] {
             FormSlownikWybor->Prepare(kMarkup, &dictionary, QString(), false);
             return FormSlownikWybor->findChild<QLabel *>(QStringLiteral("LabelTytul"));
         }},
        {"dictionary editor",
         [&] {
             FormSlownikEdycja->Prepare(kMarkup, &dictionary);
             return FormSlownikEdycja->findChild<QLabel *>(QStringLiteral("LabelTytul"));
         }},
        {"field choice",
         [] {
             FormWyborPol->SetTitle(kMarkup);
             FormWyborPol->show();
             QLabel *label = FormWyborPol->findChild<QLabel *>(QStringLiteral("LabelTytul"));
             FormWyborPol->hide();
             return label;
         }},
    };
    for (const Case &c : cases) {
        QLabel *label = c.show();
        ASSERT_NE(label, nullptr) << c.dialog;
        EXPECT_EQ(label->text(), kMarkup) << c.dialog;
        // text() returns the raw string even when the label would draw it as rich text, so the
        // format has to be checked too.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << c.dialog;
    }

    // Starts at a value other than the expected one, so a script that never ran fails the last
    // check.
    Qt::TextFormat questionFormat = Qt::AutoText;
    QString question;
    // Ask is modal, so the label is read from inside the script, and reject() then ends the
    // question.
    ModalScript answer([&](QDialog *dialog) {
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("LabelTekstPytania"));
        question = label->text();
        questionFormat = label->textFormat();
        dialog->reject();
    });
    FormPytanie->Ask(QStringLiteral("Czy chcesz usunąć ") + kMarkup + u'?');
    EXPECT_EQ(question, QStringLiteral("Czy chcesz usunąć ") + kMarkup + u'?');
    EXPECT_EQ(questionFormat, Qt::PlainText);
}
