/*
 * Checks how a text handed to the shell is sorted into web address, folder, document, program or
 * launcher, and what follows from it: an opening, a refusal or a message in Polish. The files it
 * sorts are made in temporary folders, because their content and permissions count as well as
 * their names. Some tests put a RecordingShell in place, which notes the calls, and a
 * ScriptedPrompt, which collects the messages. Others install a DesktopShell and watch for files
 * written by the scripts it starts. The current shell is shared by the whole process, so a test
 * that installs one must put the former one back before its own goes out of scope.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/widgets/DesktopShell.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"

namespace {
void makeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out the buffered bytes and gives up the write handle, since a file still open
    // for writing can't be run.
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}
} // namespace

TEST(Shell, ClassifiesWhatOpenIsGiven)
{
    QTemporaryDir dir;
    makeFile(dir.filePath("narzedzie.sh"), "#!/bin/sh\nexit 0\n", true);
    // The permission to run is set here as well, but the content is a picture's, so it must come
    // out as a document. Drives without Unix permissions often show every file as runnable.
    makeFile(dir.filePath("zdjęcie.jpg"), "\xFF\xD8\xFF\xE0 obraz z dysku Windows", true);
    makeFile(dir.filePath("opis.pdf"), "%PDF-1.4", false);
    makeFile(dir.filePath("album.desktop"), "[Desktop Entry]\nType=Application\nExec=true\n", false);
    // The name says PDF, while the content is a desktop entry behind an interpreter line. The
    // expected kind is Launcher, so the ending is not trusted.
    makeFile(dir.filePath("umowa.pdf"), "#!/usr/bin/env xdg-open\n\n[Desktop Entry]\nExec=true\n", false);
    // The length is given because the data contains zero bytes, and without it the array would end
    // at the first of them, after three bytes.
    makeFile(dir.filePath("setup.exe"), QByteArray("MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF", 14), false);
    // an ELF program whose permission to run was lost on the way
    QByteArray elf("\x7F" "ELF\x02\x01\x01", 7);
    // Zeros fill it up to 64 bytes, the size of a 64-bit ELF header. The literal above is split
    // after \x7F because the E that follows is a hex digit and would be read as part of the
    // escape.
    elf.resize(64, '\0');
    // Byte 16 is the low byte of the header's type field in the little-endian order marked above,
    // so the field reads 2.
    elf[16] = 2; // an executable
    makeFile(dir.filePath("program"), elf, false);
    makeFile(dir.filePath("notatki.txt"), "#!/bin/sh\nexit 0\n", false);

    struct Case
    {
        QString text;
        Shell::Kind kind;
        QString url;
    };
    const std::vector<Case> cases = {
        {"https://example.com/help_item.pdf", Shell::Kind::WebAddress, "https://example.com/help_item.pdf"},
        {"www.example.com/update.php?id=QV&ver=1.6.0.0", Shell::Kind::WebAddress,
         "http://www.example.com/update.php?id=QV&ver=1.6.0.0"},
        {"mailto:zbiory@example.com", Shell::Kind::WebAddress, "mailto:zbiory@example.com"},
        {dir.path(), Shell::Kind::Folder, QUrl::fromLocalFile(dir.path()).toString()},
        {QUrl::fromLocalFile(dir.path()).toString(), Shell::Kind::Folder, QUrl::fromLocalFile(dir.path()).toString()},
        {dir.filePath("narzedzie.sh"), Shell::Kind::Program, QUrl::fromLocalFile(dir.filePath("narzedzie.sh")).toString()},
        {dir.filePath("zdjęcie.jpg"), Shell::Kind::Document, QUrl::fromLocalFile(dir.filePath("zdjęcie.jpg")).toString()},
        {dir.filePath("opis.pdf"), Shell::Kind::Document, QUrl::fromLocalFile(dir.filePath("opis.pdf")).toString()},
        {dir.filePath("brak.doc"), Shell::Kind::Document, QUrl::fromLocalFile(dir.filePath("brak.doc")).toString()},
        {dir.filePath("album.desktop"), Shell::Kind::Launcher, QUrl::fromLocalFile(dir.filePath("album.desktop")).toString()},
        {dir.filePath("umowa.pdf"), Shell::Kind::Launcher, QUrl::fromLocalFile(dir.filePath("umowa.pdf")).toString()},
        {dir.filePath("setup.exe"), Shell::Kind::Launcher, QUrl::fromLocalFile(dir.filePath("setup.exe")).toString()},
        {dir.filePath("program"), Shell::Kind::Launcher, QUrl::fromLocalFile(dir.filePath("program")).toString()},
        // a script that may not be run is a text
        {dir.filePath("notatki.txt"), Shell::Kind::Document, QUrl::fromLocalFile(dir.filePath("notatki.txt")).toString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Shell::Target target = Shell::classify(c.text);
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.url.toString(), c.url);
    }
    // A Windows drive letter is no scheme: the path is local (and does not resolve here).
    EXPECT_EQ(Shell::classify("C:\\Dokumenty\\opis.pdf").kind, Shell::Kind::Document);
    EXPECT_EQ(Shell::classify(dir.filePath("opis.pdf")).path, dir.filePath("opis.pdf"));
}

TEST(Shell, RecordingShellRecordsCallsAndRelaunchesByTheStartName)
{
    QTemporaryDir dir;
    makeFile(dir.filePath("trovanta"), "#!/bin/sh\n", true);
    // The program is started through a link with another name. Relaunching must use the link's
    // path and not the file it resolves to, or the program would come back under a different name.
    ASSERT_TRUE(QFile::link(dir.filePath("trovanta"), dir.filePath("ZbiorexQW")));
    Paths::setExecutable(dir.filePath("ZbiorexQW"));
    {
        RecordingShell shell;
        EXPECT_TRUE(Shell::current().open("https://example.com/help_editor.pdf"));
        EXPECT_TRUE(Shell::current().startProgram("/usr/bin/gimp", {"zdjęcie.jpg"}));
        EXPECT_TRUE(Shell::current().relaunch());
        // From here the shell reports failure but goes on recording, which is why the failed open
        // is the fourth call.
        shell.setResult(false);
        EXPECT_FALSE(Shell::current().open("/tmp/brak.pdf"));

        ASSERT_EQ(shell.calls().size(), 4);
        EXPECT_EQ(shell.calls()[1].call, RecordingShell::Call::StartProgram);
        EXPECT_EQ(shell.calls()[1].target, "/usr/bin/gimp");
        EXPECT_EQ(shell.calls()[1].arguments, QStringList({"zdjęcie.jpg"}));
        EXPECT_EQ(shell.calls()[2].call, RecordingShell::Call::Relaunch);
        EXPECT_EQ(shell.calls()[2].target, dir.filePath("ZbiorexQW"));
        // opened() lists only what was to be opened, the failed one included, and leaves out the
        // started program and the relaunch.
        EXPECT_EQ(shell.opened(), QStringList({"https://example.com/help_editor.pdf", "/tmp/brak.pdf"}));
    }
    // The executable's path is shared by the process and now names a file in a folder about to be
    // deleted.
    Paths::reset();
    // Without an installed shell nothing is opened or started.
    EXPECT_EQ(Shell::install(nullptr), nullptr);
    EXPECT_FALSE(Shell::current().open(dir.path()));
    EXPECT_FALSE(Shell::current().relaunch());
}

TEST(Shell, WhatCouldNotBeOpenedIsNamedInPolish)
{
    QTemporaryDir dir;
    makeFile(dir.filePath("narzedzie.sh"), "#!/bin/sh\nexit 0\n", true);
    makeFile(dir.filePath("opis.pdf"), "%PDF-1.4", false);
    struct Case
    {
        QString target;
        QString message;
    };
    // The wording follows the kind of target: address, folder, program or file. A missing file
    // gets its own sentence and no advice to look for a program, since none would help.
    const std::vector<Case> cases = {
        {"https://example.com/a b", "Nie udało się otworzyć adresu internetowego:\n\nhttps://example.com/a b\n\n"
                                    "Sprawdź, czy w systemie jest zainstalowana przeglądarka internetowa."},
        {dir.path(), "Nie udało się otworzyć folderu:\n\n" + dir.path()},
        {dir.filePath("narzedzie.sh"), "Nie udało się uruchomić programu:\n\n" + dir.filePath("narzedzie.sh")},
        {dir.filePath("opis.pdf"), "Nie udało się otworzyć pliku:\n\n" + dir.filePath("opis.pdf")
                                       + "\n\nSprawdź, czy w systemie jest program, który otwiera pliki tego rodzaju."},
        {dir.filePath("brak.pdf"), "Nie znaleziono pliku:\n\n" + dir.filePath("brak.pdf")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Shell::failureText(c.target), c.message) << c.target.toStdString();
    // a Windows path that does not resolve here is named as it is stored
    EXPECT_EQ(Shell::failureText("C:\\Dokumenty\\opis.pdf"), "Nie znaleziono pliku:\n\nC:\\Dokumenty\\opis.pdf");

    // openOrTell: nothing said when the target opens; the message when it does not
    RecordingShell shell;
    ScriptedPrompt prompt;
    EXPECT_TRUE(Shell::openOrTell(dir.filePath("opis.pdf")));
    EXPECT_TRUE(prompt.texts().isEmpty());
    shell.setResult(false);
    EXPECT_FALSE(Shell::openOrTell(dir.filePath("opis.pdf")));
    // Both attempts reached the shell, but only the second, which failed, left a message.
    EXPECT_EQ(shell.opened().size(), 2);
    EXPECT_EQ(prompt.texts(), QStringList{Shell::failureText(dir.filePath("opis.pdf"))});

    // a program is refused and a missing file told before the shell is asked
    shell.clear();
    prompt.clear();
    // The shell would now accept anything, so the two refusals below can only come from
    // openOrTell() itself.
    shell.setResult(true);
    EXPECT_FALSE(Shell::openOrTell(dir.filePath("narzedzie.sh")));
    EXPECT_FALSE(Shell::openOrTell(dir.filePath("brak.pdf")));
    EXPECT_TRUE(shell.calls().isEmpty());
    // The order shows which message belongs to which target: the program is refused as such, and
    // the missing file is told as not found.
    EXPECT_EQ(prompt.texts(), (QStringList{Shell::refusalText(dir.filePath("narzedzie.sh")), Shell::failureText(dir.filePath("brak.pdf"))}));
}

// "Narzędzia" is the one way to start a program: the user's tool starts what it names, while the
// same file named by a link is refused.
TEST(Shell, OnlyAToolStartsAProgram)
{
    QTemporaryDir dir;
    const QString ran = dir.filePath("uruchomiono");
    const QString tool = dir.filePath("narzedzie.sh");
    // The script leaves a file behind when it runs, so the test can see whether it was started.
    // The quotes keep the path in one piece.
    makeFile(tool, QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(ran).toUtf8(), true);
    {
        RecordingShell shell;
        ScriptedPrompt prompt;
        EXPECT_TRUE(Shell::startToolOrTell(tool));
        EXPECT_TRUE(Shell::startToolOrTell("https://example.com/"));
        // Both go through the same function: a program is started, while an address is passed on
        // to be opened.
        ASSERT_EQ(shell.calls().size(), 2);
        EXPECT_EQ(shell.calls()[0].call, RecordingShell::Call::StartProgram);
        EXPECT_EQ(shell.calls()[0].target, tool);
        EXPECT_EQ(shell.opened(), QStringList{"https://example.com/"});
        EXPECT_TRUE(prompt.texts().isEmpty());
    }
    DesktopShell desktop;
    // install() hands back the shell that was current, which is put back at the end.
    Shell *previous = Shell::install(&desktop);
    ScriptedPrompt prompt;
    EXPECT_FALSE(Shell::openOrTell(tool));
    EXPECT_FALSE(desktop.open(tool));
    // A program started by mistake would need a moment to write its file. Looking at once could
    // miss it.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(ran));
    // openOrTell() speaks to the user and open() on the shell only returns false, so the two
    // refusals leave one message.
    EXPECT_EQ(prompt.texts(), QStringList{Shell::refusalText(tool)});
    EXPECT_TRUE(Shell::startToolOrTell(tool));
    // The program runs on its own after the call has returned, so the file is waited for, up to
    // five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 5000);
    Shell::install(previous);
}

// The desktop's opener answers by its exit code once open() has returned: a fake xdg-open on
// PATH stands in for it, writing what it was given.
TEST(Shell, DesktopShellTellsWhenTheOpenerFoundNothingToOpenWith)
{
    QTemporaryDir dir;
    const QString given = dir.filePath("given.txt");
    makeFile(dir.filePath("opis.pdf"), "%PDF-1.4", false);
    const QByteArray oldPath = qgetenv("PATH");
    // The folder comes first, so the fake opener is found before a real one. The old path stays
    // behind it because the script needs mv and sleep.
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + oldPath);
    struct Case
    {
        QString target;
        int exitCode;
        QString handedOn;
        bool told;
        double runs = 0; // seconds the opener runs before it ends
    };
    // A quick end with 3 or 4 is told to the user, while 0 and 1 are not. The last case ends with
    // 4 too, but only after three seconds, and stays silent. The first address is handed on with
    // its space as %20, though the message shows it as it was given.
    const std::vector<Case> cases = {
        {"https://example.com/a b", 3, "https://example.com/a%20b", true},
        {"https://example.com/", 0, "https://example.com/", false},
        {dir.filePath("opis.pdf"), 4, dir.filePath("opis.pdf"), true},
        {dir.path(), 0, dir.path(), false},
        {dir.filePath("opis.pdf"), 1, dir.filePath("opis.pdf"), false}, // its own usage error: not the user's
        // the viewer it ran showed the file; its exit status, passed on when the user closed it,
        // is no failure of the opening
        {dir.filePath("opis.pdf"), 4, dir.filePath("opis.pdf"), false, 3.0},
    };
    DesktopShell desktop;
    Shell *previous = Shell::install(&desktop);
    for (const Case &c : cases) {
        // The file's presence marks that the opener ran in this round, so the one from the last
        // round has to go.
        QFile::remove(given);
        // The placeholders are filled by number and not by position: %1 is the path each time it
        // appears, %2 the exit code in the last line and %3 the seconds before it. The script thus
        // reports what it was given first and ends afterwards.
        makeFile(dir.filePath("xdg-open"),
                 // written aside and moved in whole: the test reads it as soon as it appears
                 QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part'\nmv '%1.part' '%1'\nsleep %3\nexit %2\n")
                     .arg(given)
                     .arg(c.exitCode)
                     .arg(c.runs)
                     .toUtf8(),
                 true);
        ScriptedPrompt prompt;
        // The opener's exit code isn't known when the call returns, so it answers true even in the
        // cases where a message follows.
        EXPECT_TRUE(Shell::openOrTell(c.target)) << c.target.toStdString();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(given), 5000);
        QFile file(given);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), c.handedOn);
        const QStringList expected = c.told ? QStringList{Shell::failureText(c.target)} : QStringList();
        // An expected message is polled for. Its absence can only be shown by waiting past the
        // opener's end: 300 ms, or 3300 ms for the case that runs three seconds.
        if (c.told)
            QTRY_COMPARE_WITH_TIMEOUT(prompt.texts(), expected, 5000);
        else
            QTest::qWait(300 + int(c.runs * 1000));
        // After the wait this checks that there is exactly the one message, or none.
        EXPECT_EQ(prompt.texts(), expected) << c.target.toStdString();
    }
    // a missing file is never handed on, nor a program
    makeFile(dir.filePath("narzedzie.sh"), "#!/bin/sh\nexit 0\n", true);
    makeFile(dir.filePath("album.desktop"), "[Desktop Entry]\nType=Application\nExec=true\n", false);
    // With the old file removed, its return would show that the opener had been run after all.
    QFile::remove(given);
    for (const char *name : {"brak.pdf", "narzedzie.sh", "album.desktop"})
        EXPECT_FALSE(desktop.open(dir.filePath(name))) << name;
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(given));
    // The desktop shell is a local object, so the former shell has to be current again before it
    // is destroyed.
    Shell::install(previous);
    qputenv("PATH", oldPath);
}
